#include "platform/print/CupsConnection.h"

#include <cups/cups.h>

#include <sys/socket.h>
#include <sys/stat.h>

namespace {

// Called when a read or write has waited for the whole timeout: give up rather than wait on.
int GiveUp(http_t*, void*)
{
    return 0;
}

bool IsSocket(const std::string& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISSOCK(st.st_mode);
}

} // namespace

CupsConnection::CupsConnection(const std::string& server, double timeoutSeconds)
{
    const std::string host = server.empty() ? cupsServer() : server;
    if (host.empty() || (host[0] == '/' && !IsSocket(host))) return;
    const int msec = static_cast<int>(timeoutSeconds * 1000);
    http_ = httpConnect2(host.c_str(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, msec, nullptr);
    if (!http_) return;
    httpSetTimeout(http_, timeoutSeconds, GiveUp, nullptr);
    if (!Answers()) {
        httpClose(http_);
        http_ = nullptr;
    }
}

CupsConnection::~CupsConnection()
{
    if (http_) httpClose(http_);
}

// A listening socket is not yet a scheduler: ask it for the default printer. Any IPP answer,
// "no default" included, shows that it works.
bool CupsConnection::Answers()
{
    ipp_t* response = cupsDoRequest(http_, ippNewRequest(IPP_OP_CUPS_GET_DEFAULT), "/");
    if (!response) return false;
    ippDelete(response);
    return true;
}
