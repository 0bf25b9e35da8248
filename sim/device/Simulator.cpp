/*
 * Runs a set of simulated devices on one event loop and reports to a sink, one JSON line at a
 * time. start() sets the tick, opens the devices, starts the loop, then the LAN responders, and
 * emits ready last; stop() takes the threads down before the devices. In between, command() parses
 * a text line and either acts on the devices or leaves a fault for a later request, such as a code
 * that takeFailure() hands out once. The device list stays fixed while the threads run, so they
 * read it without a lock.
 */
#include "Simulator.h"

#include "Device.h"
#include "DeviceDocuments.h"
#include "LanResponder.h"
#include "SdkSearchResponder.h"
#include "kostra.h"
#include "wire/Auth.h"
#include "wire/Frame.h"
#include "wire/Search.h"

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <sstream>

namespace tarn::devsim {
namespace {

// The loop's tick: a trickling link sends a byte each, and every tenth
// sweeps the idle links.
constexpr auto kTick = std::chrono::milliseconds(100);
// Ten ticks of 100 ms make one sweep a second.
constexpr int kTicksPerSweep = 10;

// Splits at runs of whitespace and knows no quoting, so an argument can't hold a space; a blank
// line gives an empty list.
std::vector<std::string> words(const std::string& line)
{
    std::istringstream stream(line);
    std::vector<std::string> out;
    for (std::string word; stream >> word;)
        out.push_back(word);
    return out;
}

bool toInt(const std::string& text, int& out)
{
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
    // The whole text must be a number: -3 passes, while 12x, an empty word and a value too large
    // for int are refused.
    return error == std::errc() && end == text.data() + text.size();
}

std::string hexByte(int value)
{
    char text[3];
    // The mask keeps larger values to two digits, as the buffer has room for two and the
    // terminator.
    std::snprintf(text, sizeof text, "%02x", value & 0xff);
    return text;
}

Identity identityOf(const Options& options, int index, int port)
{
    Identity id;
    id.user = options.user;
    id.passwordKey = quendo::wire::passwordKey(options.password);
    id.kind = options.kind;
    id.channels = options.kind == DeviceKind::Camera ? 1 : options.channels;
    // Without a fixed port the serial is told apart by the device's index alone.
    const std::string suffix = options.count > 1 ? "-" + std::to_string(index) : "";
    // Two devices from port 34567 on become SIM34567-0 and SIM34568-1. With port 0 both would read
    // SIM0 without the suffix.
    id.serial = options.serial.empty() ? "SIM" + std::to_string(port) + suffix : options.serial + suffix;
    // A given MAC is used for a single device, as several would share it. Otherwise index and port
    // are worked in: device 0 at port 34567, which is 0x8707, gets 02:5a:00:00:87:07.
    id.mac = !options.mac.empty() && options.count == 1
        ? options.mac
        : "02:5a:00:" + hexByte(index) + ":" + hexByte(port >> 8) + ":" + hexByte(port);
    return id;
}

} // namespace

Simulator::Simulator(Options options, EventSink sink)
    : m_options(std::move(options))
    , m_sink(std::move(sink))
{
}

Simulator::~Simulator() { stop(); }

bool Simulator::start(std::string& error)
{
    for (const auto& option : m_options.replies)
        if (!m_canned.add(option, error))
            return false;
    // Set before the loop starts, like the device list it walks. The tick count lives in the
    // lambda, hence mutable.
    m_loop.setTick(kTick, [this, ticks = 0]() mutable {
        const bool sweep = ++ticks % kTicksPerSweep == 0;
        for (const auto& device : m_devices) {
            device->trickle();
            if (sweep)
                device->sweep();
        }
    });
    if (!m_options.sendLog.empty() && !(m_sendLog = SendLog::open(m_options.sendLog, error)))
        return false;
    if (!prepareStateDir(error))
        return false;
    Json::Value ready(Json::objectValue);
    ready["event"] = "ready";
    ready["devices"] = Json::Value(Json::arrayValue);
    for (int i = 0; i < m_options.count; ++i) {
        // Port 0 stays 0 for each device, so the system picks a free port; otherwise they follow
        // on, as in 9000, 9001, 9002.
        const int port = m_options.port == 0 ? 0 : m_options.port + i;
        const Identity id = identityOf(m_options, i, port);
        // The serial in the name gives each device its own state file.
        const std::string state
            = m_options.stateDir.empty() ? "" : m_options.stateDir + "/device-" + id.serial + ".json";
        auto device = std::make_shared<Device>(
            *this, i, id, MediaInputs{m_options.source, m_options.subSource}, state);
        if (!device->listen(m_options.address, port, error))
            return false;
        Json::Value entry(Json::objectValue);
        entry["address"] = m_options.address;
        // Read back after listen(), because with port 0 the number is known only then.
        entry["port"] = device->port();
        entry["serial"] = id.serial;
        ready["devices"].append(entry);
        m_devices.push_back(std::move(device));
    }
    // Started once the list is complete, since the tick reads m_devices on the loop.
    if (!m_loop.start()) {
        error = "cannot start the event loop";
        return false;
    }
    if (m_options.lan && !startLan(error))
        return false;
    // Comes last, so a reader that sees ready finds the devices listening and, with lan set, the
    // responders started.
    emit(ready);
    return true;
}

bool Simulator::prepareStateDir(std::string& error) const
{
    // Without its folder every configuration write would fail to save and
    // answer "not supported", so the folder is made here or the start fails.
    if (m_options.stateDir.empty())
        return true;
    std::error_code failure;
    // A folder that is already there is no error to create_directories.
    std::filesystem::create_directories(m_options.stateDir, failure);
    if (!failure && std::filesystem::is_directory(m_options.stateDir, failure))
        return true;
    // No error code at this point means that the path exists but is something other than a folder.
    error = "cannot use the state folder " + m_options.stateDir + ": "
        + (failure ? failure.message() : std::string("not a folder"));
    return false;
}

bool Simulator::startLan(std::string& error)
{
    for (const auto& device : m_devices) {
        const Identity& id = device->identity();
        lansim::LanDeviceDescription description;
        description.hostName = "Sim " + id.serial;
        description.mac = id.mac;
        description.serial = id.serial;
        // A loop-back or wildcard listener: the responder reports the
        // address of the interface each answer leaves by.
        description.address = "0.0.0.0";
        description.tcpPort = device->port();
        description.channels = id.channels;
        description.user = id.user;
        description.password = m_options.password;
        // Held weakly, so the callback doesn't keep a device alive past stop() and returns false
        // once it is gone.
        std::weak_ptr<Device> weak = device;
        auto responder = std::make_unique<lansim::LanResponder>(
            description,
            [weak](const std::string& address, int port) {
                const auto moved = weak.lock();
                return moved && moved->moveTo(address, port);
            },
            [this](const std::string& line) {
                // The simulator's own ready event follows once every responder runs.
                if (line.find("\"ready\"") != std::string::npos)
                    return;
                // The same mutex as in emit(), so lines from different threads reach the sink one
                // at a time.
                std::lock_guard lock(m_sinkMutex);
                if (m_sink)
                    m_sink(line);
            });
        if (!responder->start(error))
            return false;
        m_lanResponders.push_back(std::move(responder));
    }
    return startSdkSearch(error);
}

bool Simulator::startSdkSearch(std::string& error)
{
    namespace field = quendo::wire::search;
    // The device list is fixed once the simulator runs; only ports move.
    auto describe = [this] {
        std::vector<Json::Value> answers;
        for (const auto& device : m_devices) {
            const Identity& id = device->identity();
            Json::Value answer(Json::objectValue);
            answer[field::kName] = "Sim " + id.serial;
            answer[field::kMac] = id.mac;
            answer[field::kSerial] = id.serial;
            // Read for each search, so a device that has moved is reported with its new port.
            answer[field::kPort] = device->port();
            answer[field::kChannels] = id.channels;
            const bool recorder = id.kind == DeviceKind::Recorder;
            answer[field::kType] = recorder ? KOSTRA_DEVICE_RECORDER : KOSTRA_DEVICE_CAMERA;
            answer[field::kModel] = recorder ? "tarn-devsim recorder" : "tarn-devsim camera";
            answers.push_back(std::move(answer));
        }
        return answers;
    };
    m_sdkSearch = std::make_unique<SdkSearchResponder>(describe, [this](std::size_t devices) {
        Json::Value event(Json::objectValue);
        event["event"] = "sdk-search";
        event["devices"] = static_cast<Json::UInt64>(devices);
        emit(event);
    });
    return m_sdkSearch->start(error);
}

void Simulator::stop()
{
    // Responders first: a change moves a device on the loop thread.
    for (const auto& responder : m_lanResponders)
        responder->stop();
    m_lanResponders.clear();
    // Its destructor ends the search thread, which may read m_devices until then.
    m_sdkSearch.reset();
    // The tick walks m_devices, so the loop ends before the list is cleared.
    m_loop.stop();
    m_devices.clear();
}

std::vector<int> Simulator::ports() const
{
    std::vector<int> out;
    for (const auto& device : m_devices)
        out.push_back(device->port());
    return out;
}

void Simulator::emit(Json::Value event)
{
    // The event's name leads the line, so that a reader can tell events apart
    // without parsing them; the other members follow in the writer's order.
    const std::string name = event["event"].asString();
    event.removeMember("event");
    std::string line = "{\"event\":" + quendo::wire::writeJson(Json::Value(name));
    const std::string rest = quendo::wire::writeJson(event);
    // An empty object is the two characters {}. Otherwise the rest loses its opening brace:
    // {"port":1} is joined on as ,"port":1}.
    if (rest.size() > 2)
        line += "," + rest.substr(1);
    else
        line += "}";
    std::lock_guard lock(m_sinkMutex);
    if (m_sink)
        m_sink(line);
}

int Simulator::takeFailure(const std::string& operation)
{
    std::lock_guard lock(m_failMutex);
    // A stored failure counts once, for the next request of its operation. 0 stands for none, so
    // the fail command refuses it as a code.
    const auto it = m_failures.find(operation);
    if (it == m_failures.end())
        return 0;
    const int code = it->second;
    m_failures.erase(it);
    return code;
}

bool Simulator::locate(const std::string& serial, std::string& address, int& port) const
{
    for (const auto& device : m_devices) {
        if (device->identity().serial != serial)
            continue;
        // The wildcard is an address to listen on, not one to connect to, so the loop-back address
        // is given out.
        address = device->address() == "0.0.0.0" ? "127.0.0.1" : device->address();
        port = device->port();
        return true;
    }
    return false;
}

bool Simulator::raiseAlarm(const std::vector<std::string>& args, Json::Value& event, std::string& error)
{
    int channel = 0;
    int code = 0;
    int status = 0;
    if (args.size() != 4 || !toInt(args[1], channel) || !toInt(args[2], code) || !toInt(args[3], status)) {
        error = "usage: alarm CHANNEL EVENT STATUS";
        return false;
    }
    for (const auto& device : m_devices)
        device->raiseAlarm(channel, code, status);
    event["channel"] = channel;
    event["code"] = code;
    event["status"] = status;
    return true;
}

bool Simulator::command(const std::string& line, std::string& error)
{
    const std::vector<std::string> args = words(line);
    // A blank line succeeds without an event.
    if (args.empty())
        return true;
    const std::string& verb = args[0];
    Json::Value event(Json::objectValue);
    // The event is sent at the end, so a command that is refused emits nothing.
    event["event"] = verb;
    if (verb == "alarm") {
        if (!raiseAlarm(args, event, error))
            return false;
    } else if (verb == "drop" && args.size() == 1) {
        for (const auto& device : m_devices)
            device->dropAll();
    } else if ((verb == "hang" || verb == "resume") && args.size() == 1) {
        m_silent = verb == "hang";
        // resume also ends trickling, while hang leaves it as it was.
        for (const auto& device : m_devices) {
            device->setSilent(m_silent);
            if (!m_silent)
                device->setTrickling(false);
        }
    } else if (verb == "trickle" && args.size() == 1) {
        for (const auto& device : m_devices)
            device->setTrickling(true);
    } else if (verb == "fail") {
        int code = 0;
        if (args.size() != 3 || !toInt(args[2], code) || code >= 0) {
            error = "usage: fail OPERATION CODE (a negative code)";
            return false;
        }
        // The lock ends with this branch, before emit() runs the sink.
        std::lock_guard lock(m_failMutex);
        m_failures[args[1]] = code;
        event["operation"] = args[1];
        event["code"] = code;
    } else if (verb == "cut-pictures" && args.size() == 2) {
        int count = 0;
        if (!toInt(args[1], count) || count < 0) {
            error = "usage: cut-pictures COUNT";
            return false;
        }
        m_pictureCut = count;
        event["count"] = count;
    } else if (verb == "reply" && args.size() == 3) {
        if (!m_canned.add(args[1] + "=" + args[2], error))
            return false;
        event["name"] = args[1];
    } else if (verb == "stuck-log" && args.size() == 1) {
        m_logStuck = true;
    } else if (verb == "stall" && args.size() == 2) {
        std::lock_guard lock(m_failMutex);
        // Shares the map with fail, so for one operation the later command replaces the earlier.
        m_failures[args[1]] = kNoAnswer;
        event["operation"] = args[1];
    } else if (verb == "lost" && (args.size() == 2 || args.size() == 3)) {
        int channel = 0;
        // Without a COUNT one is noted; a COUNT of 0 is refused.
        int count = 1;
        if (!toInt(args[1], channel) || (args.size() == 3 && (!toInt(args[2], count) || count < 1))) {
            error = "usage: lost CHANNEL [COUNT]";
            return false;
        }
        for (const auto& device : m_devices)
            noteLostCamera(*device, channel, count);
        event["channel"] = channel;
        event["count"] = count;
    } else if (verb == "log" && args.size() >= 2) {
        std::string data;
        // The words are joined again with single spaces, so longer gaps in the line shrink to one.
        // With no further words the data is empty.
        for (std::size_t i = 2; i < args.size(); ++i)
            data += (i > 2 ? " " : "") + args[i];
        for (const auto& device : m_devices)
            device->log().add(args[1], "system", data, device->now());
        event["type"] = args[1];
    } else if (ReplyFaults::handles(verb)) {
        if (!m_replyFaults.command(args, event, error))
            return false;
    } else {
        // Also reached by a known verb with the wrong number of words, such as "drop now".
        error = "unknown command: " + line;
        return false;
    }
    emit(event);
    return true;
}

} // namespace tarn::devsim
