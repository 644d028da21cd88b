/*
 * Registers the compiled-in resources once per process: the static local's initialiser runs the
 * registration on the first call only.
 */
#include "common/Resources.h"

#include <QtGlobal>

void loadResources()
{
    static const bool loaded = [] {
        Q_INIT_RESOURCE(resources);
        return true;
    }();
    Q_UNUSED(loaded);
}
