#include "player/canvas/NarrativeCanvas.h"

namespace core {

void NarrativeCanvas::RunOptions(const dialogue::OptionSet& /*optionSet*/,
                                 dialogue::ILineLocalisationProvider& /*localisationProvider*/,
                                 std::function<void(int)> /*onOptionSelected*/) {}

}  // namespace core
