// The presenter of a dialogue: the scene component that shows lines, option sets and the commands nobody else
// handles, and hears when the dialogue starts and ends. The story player derives from it.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "dialogue/Records.h"
#include "engine/scene/Component.h"

namespace dialogue {

// Gives the display text of a line; the dialogue runner is one.
class ILineLocalisationProvider {
public:
    virtual ~ILineLocalisationProvider() = default;
    // Nothing when the line's string id has no text.
    virtual std::optional<std::string> GetLocalisedTextForLine(const Line& line) = 0;
};

class DialogueUIBehaviour : public engine::Component {
public:
    virtual void DialogueStarted() {}
    // Shows a line; the completion action continues the dialogue once the line is done.
    virtual HandlerExecutionType RunLine(const Line& line, ILineLocalisationProvider& localisationProvider,
                                         std::function<void()> onLineComplete) = 0;
    // Shows the options; the selection action takes the chosen option's ID.
    virtual void RunOptions(const OptionSet& optionSet, ILineLocalisationProvider& localisationProvider,
                            std::function<void(int)> onOptionSelected) = 0;
    virtual HandlerExecutionType RunCommand(const Command& command, std::function<void()> onCommandComplete) = 0;
    // Not called by the runner; kept for presenters that drive node changes themselves.
    virtual HandlerExecutionType NodeComplete(const std::string& /*nextNode*/, std::function<void()> /*onComplete*/) {
        return HandlerExecutionType::ContinueExecution;
    }
    virtual void DialogueComplete() {}
};

}  // namespace dialogue
