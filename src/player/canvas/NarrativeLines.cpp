#include "player/canvas/NarrativeCanvas.h"

namespace core {

dialogue::HandlerExecutionType NarrativeCanvas::RunLine(const dialogue::Line& /*line*/,
                                                        dialogue::ILineLocalisationProvider& /*localisationProvider*/,
                                                        std::function<void()> /*onLineComplete*/) {
    return dialogue::HandlerExecutionType::ContinueExecution;
}

}  // namespace core
