/*
 * Gives storages that do not override Clear one that raises an error.
 */
#include "dialogue/runner/VariableStorageBehaviour.h"

#include "dialogue/Errors.h"

namespace dialogue {

void VariableStorageBehaviour::Clear() {
    Fail(ErrorKind::NotImplemented, "This variable storage cannot be cleared");
}

}  // namespace dialogue
