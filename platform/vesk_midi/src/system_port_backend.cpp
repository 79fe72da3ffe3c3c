/*
 * Lists and opens the machine's MIDI ports. Each listing and each opening chooses the API afresh,
 * lists the ports through a client and drops the library's own, so a caller's index counts only
 * the foreign ports that remain. Inputs and RtMidi outputs keep the client that made the list,
 * because the port number belongs to that client's numbering; a JACK output is connected by name
 * through its own sender. Errors go to an ErrorReport, which prints the first one and, in an
 * RtMidi output, also ends the sending.
 */
#include "system_port_backend.h"

#include <jack/jack.h>
#include <unistd.h>

#include <RtMidi.h>
#include <atomic>
#include <iostream>
#include <mutex>

#include "vesk_midi/jack_midi_sender.h"
#include "vesk_midi/midi_end_point.h"

namespace vesk_midi {

namespace {

// Client name of this library's connections; ports of clients with this name are its own.
const std::string kClientName = kOwnClientName;

// Writes the first error of one port or listing to standard error, once.
class ErrorReport {
public:
    explicit ErrorReport(std::string what)
        : what_(std::move(what))
    {
    }

    void Report(const std::string& text)
    {
        // The exchange yields false to exactly one caller, even when two threads report at once,
        // so one line is printed and later texts are dropped.
        if (!reported_.exchange(true))
            std::cerr << "MIDI: " << what_ << ": " << text << std::endl;
    }
    bool Reported() const { return reported_; }

    // The last argument must point to a live ErrorReport for as long as a client holds it. The
    // error type is ignored, so a warning uses up the single line too.
    static void Callback(RtMidiError::Type, const std::string& text, void* report)
    {
        static_cast<ErrorReport*>(report)->Report(text);
    }

private:
    const std::string what_;
    std::atomic<bool> reported_{false};
};

void Silent(const char*) {}

// Finds out by opening a client and closing it again; JackNoStartServer keeps the probe from
// launching a server itself.
bool JackServerRuns()
{
    // JACK's message handlers are process-wide, so they are replaced once, ahead of the first
    // probe; otherwise a machine without a server could get JACK's own messages at each listing.
    static std::once_flag silenced;
    std::call_once(silenced, [] {
        jack_set_error_function(Silent);
        jack_set_info_function(Silent);
    });
    jack_status_t status;
    jack_client_t* probe = jack_client_open(kClientName.c_str(), JackNoStartServer, &status);
    if (probe == nullptr)
        return false;
    jack_client_close(probe);
    return true;
}

std::optional<RtMidi::Api> AvailableApi()
{
    if (JackServerRuns())
        return RtMidi::UNIX_JACK;
    // A device this process may not both read and write counts as absent, so no ALSA client is
    // tried on it.
    if (access("/dev/snd/seq", R_OK | W_OK) == 0)
        return RtMidi::LINUX_ALSA;
    return std::nullopt;
}

// A client of the available API with its errors going to the report; nullptr without one.
template <class Client>
std::unique_ptr<Client> MakeClient(ErrorReport& report)
{
    const std::optional<RtMidi::Api> api = AvailableApi();
    if (!api)
        return nullptr;
    try {
        // A failure here throws, as no callback is set yet. Afterwards RtMidi hands errors to the
        // callback instead of throwing, which is why the openers ask isPortOpen.
        auto client = std::make_unique<Client>(*api, kClientName);
        client->setErrorCallback(&ErrorReport::Callback, &report);
        return client;
    } catch (const RtMidiError& e) {
        report.Report(e.getMessage());
        return nullptr;
    }
}

// The number is the place in the client's full list, as openPort expects it. With an own port
// first and then A and B, A has index 0 in the filtered list but number 1.
struct ForeignPort {
    unsigned number;
    std::string name;
};

// Port names begin with the client name and ":"; JACK makes a second client of the same name
// unique with a suffix such as "-01".
bool IsOwnPort(const std::string& portName)
{
    // For a client name N, "N:out" and "N-01:out" give "N" and "N-01", both own, while "N2:out" is
    // foreign. Without a colon the whole name is compared.
    const std::string client = portName.substr(0, portName.find(':'));
    return client == kClientName || client.rfind(kClientName + "-", 0) == 0;
}

template <class Client>
std::vector<ForeignPort> ForeignPorts(Client& client)
{
    std::vector<ForeignPort> ports;
    const unsigned count = client.getPortCount();
    for (unsigned i = 0; i < count; ++i) {
        std::string name = client.getPortName(i);
        // RtMidi gives an empty name for a number it cannot resolve, such as a port that went away
        // after the count.
        if (!name.empty() && !IsOwnPort(name))
            ports.push_back({i, std::move(name)});
    }
    return ports;
}

template <class Client>
std::vector<std::string> ForeignPortNames(const char* what)
{
    // Declared before the client, which holds a pointer to it and so has to be destroyed first.
    ErrorReport report(what);
    std::unique_ptr<Client> client = MakeClient<Client>(report);
    if (!client)
        return {};
    std::vector<std::string> names;
    for (ForeignPort& port : ForeignPorts(*client))
        names.push_back(std::move(port.name));
    return names;
}

class SystemInput : public InputConnection {
public:
    SystemInput(std::string name, MessageSink sink)
        : report_("input \"" + name + "\"")
        , sink_(std::move(sink))
    {
    }
    ~SystemInput() override
    {
        if (client_)
            client_->closePort();
    }

    ErrorReport& Report() { return report_; }
    // Takes the client whose port list gave the port number, and opens the port.
    bool Open(std::unique_ptr<RtMidiIn> client, unsigned portNumber)
    {
        client_ = std::move(client);
        // Until here the client reports to the opener's local report, which ends with that
        // function; the pointer must be switched to one that lives as long as the connection.
        client_->setErrorCallback(&ErrorReport::Callback, &report_);
        // In place before the port opens, so that the first message already goes to the sink and
        // not to RtMidi's queue.
        client_->setCallback(&SystemInput::Received, this);
        // Leaves out system exclusive, timing and active sensing messages.
        client_->ignoreTypes(true, true, true);
        client_->openPort(portNumber, kClientName + " input");
        return client_->isPortOpen();
    }

private:
    static void Received(double, std::vector<unsigned char>* bytes, void* self)
    {
        if (bytes == nullptr)
            return;
        // Bytes that make no channel voice message are dropped. The receipt is null because nobody
        // here waits for a message to be handled.
        if (auto message = ChannelVoiceMessage(bytes->data(), bytes->size()))
            static_cast<SystemInput*>(self)->sink_(ReceivedMessage{*message, nullptr});
    }

    ErrorReport report_;
    const MessageSink sink_;
    std::unique_ptr<RtMidiIn> client_; // last: closed before the sink goes
};

class SystemOutput : public OutputConnection {
public:
    explicit SystemOutput(std::string name)
        : report_("output \"" + name + "\"")
    {
    }
    ~SystemOutput() override
    {
        if (client_)
            client_->closePort();
    }

    ErrorReport& Report() { return report_; }
    bool Open(std::unique_ptr<RtMidiOut> client, unsigned portNumber)
    {
        client_ = std::move(client);
        client_->setErrorCallback(&ErrorReport::Callback, &report_);
        client_->openPort(portNumber, kClientName + " output");
        return client_->isPortOpen();
    }

    void Send(const uint8_t* bytes, size_t size) override
    {
        // Reported never turns false again, so after the first error this output stays silent
        // until it is opened anew.
        if (report_.Reported())
            return;
        try {
            client_->sendMessage(bytes, size);
        } catch (const RtMidiError& e) {
            report_.Report(e.getMessage());
        }
    }

private:
    ErrorReport report_;
    std::unique_ptr<RtMidiOut> client_;
};

// An output to a JACK port through a client of this library's own, instead of RtMidi's JACK output,
// which can crash the program when it closes (see JackMidiSender).
class JackOutput : public OutputConnection {
public:
    // The declaration order of the members matters: open_ is initialised by connecting sender_, so
    // sender_ has to be built before it.
    explicit JackOutput(const std::string& destination)
        : report_("output \"" + destination + "\"")
        , sender_(kClientName, kClientName + " output")
        , open_(sender_.ConnectTo(destination))
    {
    }

    ErrorReport& Report() { return report_; }
    bool Open() const { return open_; }

    void Send(const uint8_t* bytes, size_t size) override
    {
        // A full queue loses this message only; later ones are still tried, and just the first
        // loss is printed.
        if (!sender_.Send(bytes, size))
            report_.Report("the queue to JACK is full; messages are dropped");
    }

private:
    ErrorReport report_;
    JackMidiSender sender_;
    const bool open_;
};

std::unique_ptr<OutputConnection> OpenJackDestination(size_t index)
{
    const std::vector<std::string> names = ForeignPortNames<RtMidiOut>("output list");
    // The access by index below has no check of its own and relies on this one, which also runs
    // when the list is empty.
    CheckDestinationIndex(index, names.size());
    auto output = std::make_unique<JackOutput>(names[index]);
    if (output->Open())
        return output;
    output->Report().Report("cannot be opened");
    return nullptr;
}

// Opens port `index` of the client's foreign ports on the connection; nullptr when it fails.
template <class Client, class Connection, class... Args>
std::unique_ptr<Connection> OpenForeignPort(size_t index, void (*checkIndex)(size_t, size_t), Args&&... args)
{
    ErrorReport listing("port list");
    std::unique_ptr<Client> client = MakeClient<Client>(listing);
    // Without a client the list is empty, and the index is still checked, against a count of 0.
    const std::vector<ForeignPort> ports = client ? ForeignPorts(*client) : std::vector<ForeignPort>{};
    checkIndex(index, ports.size());
    auto connection = std::make_unique<Connection>(ports[index].name, std::forward<Args>(args)...);
    if (connection->Open(std::move(client), ports[index].number))
        return connection;
    // Prints only when the opening failed without an error text; otherwise RtMidi's message has
    // already taken the one line.
    connection->Report().Report("cannot be opened");
    return nullptr;
}

} // namespace

SystemPortBackend::~SystemPortBackend() = default;

std::vector<std::string> SystemPortBackend::SourceNames()
{
    return ForeignPortNames<RtMidiIn>("input list");
}

std::vector<std::string> SystemPortBackend::DestinationNames()
{
    return ForeignPortNames<RtMidiOut>("output list");
}

std::unique_ptr<InputConnection> SystemPortBackend::OpenSource(size_t index, MessageSink sink)
{
    return OpenForeignPort<RtMidiIn, SystemInput>(index, &CheckSourceIndex, std::move(sink));
}

std::unique_ptr<OutputConnection> SystemPortBackend::OpenDestination(size_t index)
{
    // With no API the comparison is false, and the RtMidi path then checks the index against an
    // empty list.
    if (AvailableApi() == RtMidi::UNIX_JACK)
        return OpenJackDestination(index);
    return OpenForeignPort<RtMidiOut, SystemOutput>(index, &CheckDestinationIndex);
}

bool SystemPortBackend::ListsJackPorts()
{
    return AvailableApi() == RtMidi::UNIX_JACK;
}

} // namespace vesk_midi
