/*
 * Keeps the whole log state in file-local globals: the flags from InitLog, the open file, the
 * listener, and buffers that every call reuses. LogMessage formats into the message buffer, hands
 * the bare message to the listener, builds the stamped line through AssembleLogLine, and then
 * writes it to the enabled sinks. LogToFileOnly takes the same path without formatting and without
 * the debugger.
 */
#include "base/log.h"

#include <cstdarg>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/debugoutput.h"
#include "platform/locale.h"

namespace {

char g_messageBuffer[1024];
char g_timeBuffer[80];
bool g_toDebugger = false;
bool g_toFile = false;
bool g_marker = false;
std::ofstream g_file;
std::ostringstream g_line;
std::string g_assembled;
LogListener g_listener = nullptr;
void* g_listenerUser = nullptr;

void FormatTime() { PlatformFormatLocalTime(g_timeBuffer, 70); }

}  // namespace

void InitLog(bool toDebugger, bool toFile, bool marker, const char* fileName) {
    g_toDebugger = toDebugger;
    g_toFile = toFile;
    g_marker = marker;
    if (toFile) {
        if (g_file.is_open()) g_file.close();
        g_file.clear();
        g_file.open(fileName, std::ios::out | std::ios::trunc);
    }
}

// The pointer returned points into g_assembled, so it is only valid until the next call rebuilds
// the line.
const char* AssembleLogLine(const char* message) {
    FormatTime();
    // Empties the stream and resets its state flags, so each line starts from nothing.
    g_line.str(std::string());
    g_line.clear();
    g_line << "[";
    if (g_marker) g_line << "-";
    g_line << g_timeBuffer << "-T    ] " << message << "\n";
    g_line.flush();
    g_assembled = g_line.str();
    return g_assembled.c_str();
}

int LogMessage(const char* format, ...) {
    va_list args;
    va_start(args, format);
    // Returns vsnprintf's full length, not the length that was kept: a 2000-character message
    // returns 2000, but only 1023 characters are logged.
    int length = std::vsnprintf(g_messageBuffer, sizeof g_messageBuffer, format, args);
    va_end(args);
    if (g_listener) g_listener(g_messageBuffer, g_listenerUser);
    const char* line = AssembleLogLine(g_messageBuffer);
    if (g_toDebugger) PlatformDebugOutput(line);
    if (g_toFile && g_file.is_open()) {
        g_file << line;
        g_file.flush();
    }
    return length;
}

void SetLogListener(LogListener listener, void* user) {
    g_listener = listener;
    g_listenerUser = user;
}

void LogToFileOnly(const char* message) {
    if (g_listener) g_listener(message, g_listenerUser);
    if (!g_toFile || !g_file.is_open()) return;
    g_file << AssembleLogLine(message);
    g_file.flush();
}
