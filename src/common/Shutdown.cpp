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
    bool hadContext;
    std::function<void()> fn;
};

std::vector<Step> &steps()
{
    static std::vector<Step> list;
    return list;
}

bool g_ran = false;

} // namespace

namespace Shutdown {

void addStep(Stage stage, QObject *context, std::function<void()> step)
{
    steps().push_back({stage, context, context != nullptr, std::move(step)});
}

void run(int exitCode)
{
    if (g_ran)
        return;
    g_ran = true;

    std::vector<Step> ordered = std::move(steps());
    steps().clear();
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const Step &a, const Step &b) { return a.stage < b.stage; });
    for (const Step &s : ordered) {
        if (s.hadContext && !s.context)
            continue;
        s.fn();
    }
    QCoreApplication::exit(exitCode);
}

bool hasRun()
{
    return g_ran;
}

void resetForTests()
{
    steps().clear();
    g_ran = false;
}

} // namespace Shutdown
