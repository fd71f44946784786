// A connection to the CUPS scheduler that never makes the program wait long: the connect, and
// every read and write after it, give up after the timeout. A machine without a scheduler
// (no socket, nothing listening) is found out at once.
#pragma once

#include <string>

typedef struct _http_s http_t;

class CupsConnection {
public:
    // server: a host name or the path of a local socket; empty for CUPS's configured server.
    CupsConnection(const std::string& server, double timeoutSeconds);
    ~CupsConnection();
    CupsConnection(const CupsConnection&) = delete;
    CupsConnection& operator=(const CupsConnection&) = delete;

    // Null when the scheduler could not be reached or did not answer in time.
    http_t* Http() const { return http_; }

private:
    bool Answers();

    http_t* http_ = nullptr;
};
