#pragma once

#include <QObject>
#include <functional>

// The one road out of the program. Every way of quitting (close boxes, the quit item,
// Escape, the settings window's own button) comes here; Qt's own quit would skip hidden
// windows and lose the settings. Steps run in stage order, each once; a failing step
// never stops the ones after it.
namespace Shutdown {

enum class Stage {
    StopPolling = 0,
    CloseConnections = 1,
    SavePresets = 2,
    SaveSettings = 3,
};

// A step returns false when it failed (it has said why). The step is skipped when context has
// been destroyed before the shutdown.
void addStep(Stage stage, QObject *context, std::function<bool()> step);

// Runs the steps (at most once per run) and then ends the event loop with exitCode, or
// with 1 when exitCode is 0 and a step failed.
void run(int exitCode = 0);

bool hasRun();

// The status the run ended the event loop with; 0 before any run.
int exitCode();

// Tests only: forget all steps and allow another run.
void resetForTests();

} // namespace Shutdown
