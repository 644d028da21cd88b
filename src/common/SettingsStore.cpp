/*
 * Keeps the installed store as one process-wide pointer, which install replaces and current
 * returns; the store is not owned here.
 */
#include "common/SettingsStore.h"

namespace {
const SettingsStore *g_store = nullptr;
}

const SettingsStore *SettingsStore::current()
{
    return g_store;
}

void SettingsStore::install(const SettingsStore *store)
{
    g_store = store;
}
