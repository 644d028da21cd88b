/*
 * Collects shutdown steps and runs them once, in stage order. A failing step turns a clean exit
 * code into 1. The sort is stable, so steps of the same stage keep the order they were added in. A
 * step added with a context object is skipped if that object is gone by the time run comes.
 */
#include "common/Shutdown.h"

#include <QCoreApplication>
#include <QPointer>
#include <algorithm>
#include <vector>

namespace {

struct Step
{
    Shutdown::Stage stage;
    QPointer<QObject> context;
    // Tells a step added without a context, which always runs, from one whose context has since
    // been destroyed.
    bool hadContext;
    std::function<bool()> fn;
};

std::vector<Step> &steps()
{
    static std::vector<Step> list;
    return list;
}

bool g_ran = false;
int g_exitCode = 0;

} // namespace

namespace Shutdown {

void addStep(Stage stage, QObject *context, std::function<bool()> step)
{
    steps().push_back({stage, context, context != nullptr, std::move(step)});
}

void run(int exitCode)
{
    if (g_ran)
        return;
    g_ran = true;

    // The list is emptied before any step runs, so a step that adds steps cannot change the vector
    // being walked.
    std::vector<Step> ordered = std::move(steps());
    steps().clear();
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const Step &a, const Step &b) { return a.stage < b.stage; });
    bool allDone = true;
    for (const Step &s : ordered) {
        if (s.hadContext && !s.context)
            continue;
        if (!s.fn())
            allDone = false;
    }
    // A lost save must not look like a clean exit to whoever started the program.
    g_exitCode = exitCode == 0 && !allDone ? 1 : exitCode;
    QCoreApplication::exit(g_exitCode);
}

bool hasRun()
{
    return g_ran;
}

int exitCode()
{
    return g_exitCode;
}

void resetForTests()
{
    steps().clear();
    g_ran = false;
    g_exitCode = 0;
}

} // namespace Shutdown
