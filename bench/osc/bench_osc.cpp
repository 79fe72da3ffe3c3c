// Messages per second (items_per_second) for typical incoming commands:
// our decoder against liblo's lo_message_deserialise, and decode plus dispatch against
// lo_server_dispatch_data. Unless told otherwise, every benchmark runs ten repetitions interleaved in random
// order with the others', so that a change of the machine's load falls on both libraries alike; the
// aggregates (mean, median, stddev) are what to compare.
#include "vesk_osc/OscCommandProcessor.h"
#include "vesk_osc/OscDecoder.h"
#include "vesk_osc/OscEncoder.h"

#include <benchmark/benchmark.h>
#include <lo/lo.h>

#include <cstdlib>
#include <memory>
#include <vector>

namespace {

// The benchmarks' argument is an index into this table: a command without arguments, one with two
// numbers, and an event command.
const char* const Commands[] = {
    "/vesk/song/12/play",
    "/vesk/show/my_show/song/3/fadeto -6.5 2.5",
    "/vesk/event/E17/go",
};

// Encodes one command ahead of the timed loop, so encoding is not part of any measurement.
std::vector<char> Datagram(int index)
{
    const QByteArray bytes = vesk::osc::EncodeOscCommand(Commands[index]);
    return {bytes.begin(), bytes.end()};
}

// Does no work but count, so the dispatch benchmark measures the road to the handler. The counter
// belongs to the benchmark and must outlive the handler.
class CountingHandler : public vesk::osc::OscProcInterface {
public:
    explicit CountingHandler(long& count)
        : count_(count)
    {
    }
    void play(const std::string&, const std::string&) override { ++count_; }
    void fadeTo(const std::string&, const std::string&, float, float, bool) override { ++count_; }
    void eventAdvance(const std::string&, const std::string&, const std::string&) override { ++count_; }

private:
    long& count_;
};

void VeskDecode(benchmark::State& state)
{
    const std::vector<char> datagram = Datagram(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        std::size_t consumed = 0;
        auto message = vesk::osc::DecodeOscMessage(datagram.data(), datagram.size(), consumed);
        // Keeps the compiler from dropping a decode whose result is not used.
        benchmark::DoNotOptimize(message);
    }
    state.SetItemsProcessed(state.iterations());
    state.SetLabel(Commands[state.range(0)]);
}

// The counterpart of VeskDecode. It reads the path separately, because lo_message_deserialise
// yields the arguments without it.
void LibloDeserialise(benchmark::State& state)
{
    std::vector<char> datagram = Datagram(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        int result = 0;
        char* path = lo_get_path(datagram.data(), static_cast<ssize_t>(datagram.size()));
        lo_message message = lo_message_deserialise(datagram.data(), datagram.size(), &result);
        benchmark::DoNotOptimize(path);
        if (message == nullptr) {
            // Leaves the loop at once, as the benchmark library requires after an error raised
            // inside it.
            state.SkipWithError("liblo refused the message");
            break;
        }
        // Freed inside the loop, so releasing the message is timed here as it is for our decoder,
        // whose message dies at the end of each pass.
        lo_message_free(message);
    }
    state.SetItemsProcessed(state.iterations());
    state.SetLabel(Commands[state.range(0)]);
}

void VeskDecodeAndDispatch(benchmark::State& state)
{
    const std::vector<char> datagram = Datagram(static_cast<int>(state.range(0)));
    long count = 0;
    vesk::osc::OscCommandProcessor processor(std::make_unique<CountingHandler>(count));
    for (auto _ : state) {
        std::size_t consumed = 0;
        processor.Process(vesk::osc::DecodeOscMessage(datagram.data(), datagram.size(), consumed));
    }
    // Every pass must reach the handler exactly once; otherwise the figure would describe commands
    // that were dropped on the way.
    if (count != state.iterations())
        state.SkipWithError("a command was not dispatched");
    state.SetItemsProcessed(state.iterations());
    state.SetLabel(Commands[state.range(0)]);
}

// Returning 0 tells liblo that the message is handled, so it looks for no further method.
int CountLibloMessage(const char*, const char*, lo_arg**, int, lo_message, void* count)
{
    ++*static_cast<long*>(count);
    return 0;
}

void LibloDispatch(benchmark::State& state)
{
    std::vector<char> datagram = Datagram(static_cast<int>(state.range(0)));
    long count = 0;
    // With no port given, liblo picks a free one. The datagrams are handed over directly below and
    // do not pass through the socket.
    lo_server server = lo_server_new(nullptr, nullptr);
    if (server == nullptr) {
        state.SkipWithError("no liblo server");
        return;
    }
    // A null path and a null type string match any message, so one method serves all three
    // commands.
    lo_server_add_method(server, nullptr, nullptr, CountLibloMessage, &count);
    for (auto _ : state)
        lo_server_dispatch_data(server, datagram.data(), datagram.size());
    lo_server_free(server);
    if (count != state.iterations())
        state.SkipWithError("a message was not dispatched");
    state.SetItemsProcessed(state.iterations());
    state.SetLabel(Commands[state.range(0)]);
}

// DenseRange includes both ends: 0, 1 and 2, one for each entry of Commands. A new command needs a
// wider range in all four lines.
BENCHMARK(VeskDecode)->DenseRange(0, 2);
BENCHMARK(LibloDeserialise)->DenseRange(0, 2);
BENCHMARK(VeskDecodeAndDispatch)->DenseRange(0, 2);
BENCHMARK(LibloDispatch)->DenseRange(0, 2);

} // namespace

// Interleaved repetitions by default; flags on the command line come after these and win.
int main(int argc, char** argv)
{
    std::vector<char*> arguments(argv, argv + argc);
    // Writable arrays, because the library takes char* arguments; they live until main returns, so
    // the pointers stay valid.
    char interleave[] = "--benchmark_enable_random_interleaving=true";
    char repetitions[] = "--benchmark_repetitions=10";
    char aggregatesOnly[] = "--benchmark_report_aggregates_only=true";
    // Placed right after the program's name, ahead of the user's own flags.
    arguments.insert(arguments.begin() + 1, {interleave, repetitions, aggregatesOnly});
    int count = static_cast<int>(arguments.size());
    // Initialize takes out the flags it knows and lowers count. With no user flags it goes from 4
    // to 1, and anything left beyond the name is reported as an error.
    benchmark::Initialize(&count, arguments.data());
    if (benchmark::ReportUnrecognizedArguments(count, arguments.data()))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
