#pragma once

class QObject;

// SIGINT, SIGTERM and SIGHUP (Ctrl+C, kill, a closing terminal) end the program through
// the shutdown routine, like the quit item, so nothing is lost.
void routeQuitSignalsToShutdown(QObject *parent);
