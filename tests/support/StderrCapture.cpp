/*
 * Points file descriptor 2 at a temporary file for the object's life and keeps a duplicate of the
 * original descriptor to restore; text reads the file back.
 */
#include "StderrCapture.h"

#include <cstdio>
#include <unistd.h>

StderrCapture::StderrCapture()
{
    if (!m_file.open())
        qFatal("no temporary file to catch standard error in");
    // Flushes stdio first, so output buffered earlier goes to the old stderr rather than into the
    // file.
    std::fflush(stderr);
    m_saved = ::dup(STDERR_FILENO);
    ::dup2(m_file.handle(), STDERR_FILENO);
}

StderrCapture::~StderrCapture()
{
    std::fflush(stderr);
    ::dup2(m_saved, STDERR_FILENO);
    ::close(m_saved);
}

QString StderrCapture::text()
{
    std::fflush(stderr);
    // Reads from the start each time, so text returns everything captured so far.
    m_file.seek(0);
    return QString::fromUtf8(m_file.readAll());
}
