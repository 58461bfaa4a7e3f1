// A session manager for the end-to-end tests: just enough of XSMP to end a
// session with one client and tell the test what the client answered.
//
// It listens on local transports only and prints, one line each on standard
// output:
//   address ADDRESS                 what SESSION_MANAGER must say
//   registered                      a client registered; a new one is then
//                                   asked to save its state, as managers do
//   interact-request normal|errors  the client asked to interact (granted)
//   interact-done cancel|continue   the interaction ended, the end cancelled or not
//   save-yourself-done 1|0          the client's save, successful or not
//   property NAME [VALUE ...]       a property the client set; CARD8 values as numbers
//   closed                          the client closed its connection
//   lost                            the connection broke without a close
// and reads commands, one a line, on standard input:
//   save-yourself any|errors|none   the end of the session, with that interaction
//   die                             the session ends now
//   cancel                          the session goes on: another client refused
// It ends when its standard input does.

#include <X11/ICE/ICElib.h>
#include <X11/SM/SMlib.h>

#include <poll.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

namespace {

SmsConn client = nullptr;
// A save of the shutdown in progress: an interaction that cancels it is
// answered with ShutdownCancelled, as the protocol has the manager do.
bool shuttingDown = false;

void say(const std::string &line)
{
    std::cout << line << std::endl;
}

bool isLocal(const char *networkId)
{
    const std::string_view id = networkId ? networkId : "";
    return id.starts_with("local/") || id.starts_with("unix/");
}

// Only local connections reach this manager, and those need no authentication.
Bool acceptLocal(char *hostName)
{
    return isLocal(hostName) ? True : False;
}

// libICE's default handler ends the process; a client that goes away is
// reported instead.
void ignoreIoError(IceConn)
{}

Status registerClient(SmsConn conn, SmPointer, char *previousId)
{
    char *id = SmsGenerateClientID(conn);
    const Status registered = SmsRegisterClientReply(conn, id);
    free(id);
    say("registered");
    if (!previousId)
        SmsSaveYourself(conn, SmSaveLocal, False, SmInteractStyleNone, False);
    free(previousId);
    return registered;
}

void interactRequest(SmsConn conn, SmPointer, int dialogType)
{
    say(dialogType == SmDialogError ? "interact-request errors" : "interact-request normal");
    SmsInteract(conn);
}

void interactDone(SmsConn conn, SmPointer, Bool cancelShutdown)
{
    say(cancelShutdown ? "interact-done cancel" : "interact-done continue");
    if (cancelShutdown && shuttingDown) {
        shuttingDown = false;
        SmsShutdownCancelled(conn);
    }
}

void saveYourselfRequest(SmsConn, SmPointer, int, Bool, int, Bool, Bool)
{}

void saveYourselfPhase2Request(SmsConn conn, SmPointer)
{
    SmsSaveYourselfPhase2(conn);
}

void saveYourselfDone(SmsConn conn, SmPointer, Bool success)
{
    say(success ? "save-yourself-done 1" : "save-yourself-done 0");
    if (!shuttingDown)
        SmsSaveComplete(conn);
}

void forget(SmsConn conn)
{
    IceConn ice = SmsGetIceConnection(conn);
    SmsCleanUp(conn);
    IceSetShutdownNegotiation(ice, False);
    IceCloseConnection(ice);
    client = nullptr;
}

void closeConnection(SmsConn conn, SmPointer, int count, char **reasons)
{
    SmFreeReasons(count, reasons);
    say("closed");
    forget(conn);
}

void setProperties(SmsConn, SmPointer, int count, SmProp **properties)
{
    for (int i = 0; i < count; ++i) {
        const SmProp &property = *properties[i];
        std::string line = std::string("property ") + property.name;
        for (int v = 0; v < property.num_vals; ++v) {
            const SmPropValue &value = property.vals[v];
            const auto *bytes = static_cast<const char *>(value.value);
            if (std::strcmp(property.type, SmCARD8) == 0 && value.length > 0)
                line += ' ' + std::to_string(static_cast<unsigned char>(bytes[0]));
            else
                line += ' ' + std::string(bytes, static_cast<std::size_t>(value.length));
        }
        say(line);
        SmFreeProperty(properties[i]);
    }
    free(properties);
}

void deleteProperties(SmsConn, SmPointer, int count, char **names)
{
    for (int i = 0; i < count; ++i)
        free(names[i]);
    free(names);
}

void getProperties(SmsConn conn, SmPointer)
{
    SmsReturnProperties(conn, 0, nullptr);
}

Status newClient(SmsConn conn, SmPointer, unsigned long *mask, SmsCallbacks *callbacks, char **)
{
    client = conn;
    *mask = 0;
    callbacks->register_client.callback = registerClient;
    callbacks->interact_request.callback = interactRequest;
    callbacks->interact_done.callback = interactDone;
    callbacks->save_yourself_request.callback = saveYourselfRequest;
    callbacks->save_yourself_phase2_request.callback = saveYourselfPhase2Request;
    callbacks->save_yourself_done.callback = saveYourselfDone;
    callbacks->close_connection.callback = closeConnection;
    callbacks->set_properties.callback = setProperties;
    callbacks->delete_properties.callback = deleteProperties;
    callbacks->get_properties.callback = getProperties;
    return 1;
}

// Carries out one command line of the test; false for one it does not know.
bool command(const std::string &line)
{
    if (line.starts_with("save-yourself ")) {
        const std::string style = line.substr(std::strlen("save-yourself "));
        const int interact = style == "any"      ? SmInteractStyleAny
                             : style == "errors" ? SmInteractStyleErrors
                                                 : SmInteractStyleNone;
        if (!client || (interact == SmInteractStyleNone && style != "none"))
            return false;
        shuttingDown = true;
        SmsSaveYourself(client, SmSaveBoth, True, interact, False);
        return true;
    }
    if (line == "die" && client) {
        SmsDie(client);
        return true;
    }
    if (line == "cancel" && client) {
        shuttingDown = false;
        SmsShutdownCancelled(client);
        return true;
    }
    return false;
}

} // namespace

int main()
{
    char error[256] = {};
    if (!SmsInitialize("tombala-tests", "1", newClient, nullptr, acceptLocal, sizeof error,
                       error)) {
        std::cerr << "session-manager: " << error << '\n';
        return 1;
    }
    IceSetIOErrorHandler(ignoreIoError);
    int count = 0;
    IceListenObj *listeners = nullptr;
    if (!IceListenForConnections(&count, &listeners, sizeof error, error)) {
        std::cerr << "session-manager: " << error << '\n';
        return 1;
    }
    // Every transport listens; only the local ones are told and accepted.
    std::vector<IceListenObj> local;
    std::string address;
    for (int i = 0; i < count; ++i) {
        char *id = IceGetListenConnectionString(listeners[i]);
        if (isLocal(id)) {
            IceSetHostBasedAuthProc(listeners[i], acceptLocal);
            local.push_back(listeners[i]);
            if (!address.empty())
                address += ',';
            address += id;
        }
        free(id);
    }
    if (local.empty()) {
        std::cerr << "session-manager: no local transport\n";
        return 1;
    }
    say("address " + address);

    IceConn ice = nullptr;
    std::string input;
    for (;;) {
        std::vector<pollfd> fds{{STDIN_FILENO, POLLIN, 0}};
        for (IceListenObj listener : local)
            fds.push_back({IceGetListenConnectionNumber(listener), POLLIN, 0});
        IceConn polled = ice;
        if (polled)
            fds.push_back({IceConnectionNumber(polled), POLLIN, 0});
        if (poll(fds.data(), fds.size(), -1) < 0)
            continue;

        if (fds[0].revents) {
            char buffer[256];
            const ssize_t got = read(STDIN_FILENO, buffer, sizeof buffer);
            if (got <= 0)
                return 0;
            input.append(buffer, static_cast<std::size_t>(got));
            for (std::size_t end; (end = input.find('\n')) != std::string::npos;) {
                const std::string line = input.substr(0, end);
                input.erase(0, end + 1);
                if (!command(line))
                    std::cerr << "session-manager: cannot do \"" << line << "\" now\n";
            }
        }
        for (std::size_t i = 0; i < local.size(); ++i) {
            if (!(fds[i + 1].revents & POLLIN))
                continue;
            IceAcceptStatus status;
            IceConn accepted = IceAcceptConnection(local[i], &status);
            // One client at a time: that is all the tests start.
            if (accepted && !ice)
                ice = accepted;
            else if (accepted)
                IceCloseConnection(accepted);
        }
        if (polled && (fds.back().revents & (POLLIN | POLLHUP | POLLERR))) {
            const IceProcessMessagesStatus status = IceProcessMessages(ice, nullptr, nullptr);
            if (status == IceProcessMessagesConnectionClosed) {
                ice = nullptr;
            } else if (status == IceProcessMessagesIOError) {
                say("lost");
                if (client)
                    SmsCleanUp(client);
                client = nullptr;
                IceSetShutdownNegotiation(ice, False);
                IceCloseConnection(ice);
                ice = nullptr;
            } else if (IceConnectionStatus(ice) == IceConnectRejected) {
                IceCloseConnection(ice);
                ice = nullptr;
            }
        }
    }
}
