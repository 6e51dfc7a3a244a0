// The real processor against a plain scalar reference doing the same work, reported as ratios.
// Run through bench/run_bench.sh, which prints the ratios and the goals next to them.
#include "engine/Processor.h"

#include <benchmark/benchmark.h>

#include <map>

namespace
{

// Used to prepare the processor, to count warm-up blocks and to turn frames into seconds of audio.
constexpr double sampleRate = 48000.0;
// One second at 48 kHz.
constexpr int noiseLength = 48000;

/** One second of stereo noise; each block is read from a rotating offset. */
const juce::AudioBuffer<float>& noise()
{
    // Built once, on the first call, from a fixed seed, so every run reads the same samples, each
    // in [-0.25, 0.25).
    static const juce::AudioBuffer<float> buffer = []
    {
        juce::AudioBuffer<float> b (2, noiseLength);
        juce::Random random (42);
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < noiseLength; ++i)
                b.setSample (c, i, random.nextFloat() * 0.5f - 0.25f);
        return b;
    }();
    return buffer;
}

struct BlockSource
{
    void fill (juce::AudioBuffer<float>& block)
    {
        const int n = block.getNumSamples();
        // Wraps when the block would run past the end. For example, with blocks of 1024 the 47th
        // block would end at 48128 > 48000, so it starts again at 0 and the last 896 samples are
        // never read. Blocks of 64 fit exactly 750 times.
        if (offset + n > noiseLength)
            offset = 0;
        for (int c = 0; c < 2; ++c)
            block.copyFrom (c, 0, noise(), c, offset, n);
        offset += n;
    }

    int offset = 0;
};

// activeTurbo moves every band off 0 dB and switches the turbo on; unityNoTurbo leaves all bands
// at 0 dB with the turbo off.
enum class Setting { activeTurbo, unityNoTurbo };

void configure (dravolin::Processor& processor, Setting setting, int blockSize)
{
    processor.prepareToPlay (sampleRate, blockSize);

    auto set = [&processor] (const juce::String& id, float value)
    {
        auto* p = processor.parameterState.getParameter (id);
        // Goes through convertTo0to1 because the parameter takes normalised values, and through
        // the parameter's change reaction, as a host edit would.
        p->setValueNotifyingHost (p->convertTo0to1 (value));
    };

    for (int i = 0; i < dravolin::numBands; ++i)
        set (dravolin::makeBandParameterId (i), setting == Setting::activeTurbo ? static_cast<float> ((i % 9) - 4) + 0.5f : 0.0f);
    set (dravolin::turboEnabledId, setting == Setting::activeTurbo ? 1.0f : 0.0f);
    set (dravolin::turboDriveId, setting == Setting::activeTurbo ? 5.0f : 0.0f);

    // Let the drive ramp finish and the coefficients be made before timing.
    juce::AudioBuffer<float> warmUp (2, blockSize);
    juce::MidiBuffer midi;
    BlockSource source;
    // Three seconds of blocks, with integer division: at 512, 144000 / 512 = 281 blocks.
    for (int i = 0; i < 3 * static_cast<int> (sampleRate) / blockSize; ++i)
    {
        source.fill (warmUp);
        processor.processBlock (warmUp, midi);
    }
}

void addCounters (benchmark::State& state, int blockSize)
{
    // The frames processed across all timed iterations.
    const double frames = static_cast<double> (state.iterations()) * blockSize;
    // kIsRate divides by the elapsed seconds and kInvert turns the result over, giving seconds /
    // (frames × 1e-9), that is nanoseconds per frame.
    state.counters["ns_per_frame"] = benchmark::Counter (frames * 1.0e-9, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    // Seconds of audio per second of wall time: 2 would mean twice as fast as real time.
    state.counters["realtime_x"] = benchmark::Counter (frames / sampleRate, benchmark::Counter::kIsRate);
}

void productBenchmark (benchmark::State& state, Setting setting)
{
    const int blockSize = static_cast<int> (state.range (0));
    dravolin::Processor processor;
    configure (processor, setting, blockSize);

    juce::AudioBuffer<float> block (2, blockSize);
    juce::MidiBuffer midi;
    BlockSource source;

    for (auto _ : state)
    {
        source.fill (block);
        processor.processBlock (block, midi);
        // Keeps the compiler from treating the processed block as unused and dropping the work.
        benchmark::DoNotOptimize (block.getReadPointer (0));
        benchmark::ClobberMemory();
    }

    addCounters (state, blockSize);
}

/** The same 24 biquads as a plain transposed-direct-form-II cascade, band by band, then the same
    clipper and the same analysis push: what the processor's work costs without its machinery. */
struct Reference
{
    // The five coefficients in the order IIRCoefficients stores them, with one pair of state
    // variables per channel.
    struct Biquad
    {
        float b0, b1, b2, a1, a2;
        float s1[2] {}, s2[2] {};
    };

    // Copies the coefficients and drive that configure left in the processor, so both sides filter
    // identically.
    explicit Reference (dravolin::Processor& configured)
    {
        for (auto* band : configured.equalizer.bands)
        {
            const auto& c = band->coefficients.coefficients;
            biquads.push_back ({ c[0], c[1], c[2], c[3], c[4] });
        }
        drive = configured.turboStage.drive;
    }

    void process (juce::AudioBuffer<float>& block)
    {
        const int n = block.getNumSamples();
        // Band outer, channel inner: each biquad runs over the whole block before the next, as the
        // equaliser runs its bands.
        for (auto& q : biquads)
        {
            for (int c = 0; c < 2; ++c)
            {
                float* x = block.getWritePointer (c);
                // The state is kept in locals during the loop and written back afterwards, so it
                // carries over from block to block.
                float s1 = q.s1[c], s2 = q.s2[c];
                for (int i = 0; i < n; ++i)
                {
                    const float in = x[i];
                    // Transposed direct form II: y = b0·x + s1, s1 = b1·x − a1·y + s2, s2 = b2·x −
                    // a2·y.
                    const float out = q.b0 * in + s1;
                    s1 = q.b1 * in - q.a1 * out + s2;
                    s2 = q.b2 * in - q.a2 * out;
                    x[i] = out;
                }
                q.s1[c] = s1;
                q.s2[c] = s2;
            }
        }

        for (int c = 0; c < 2; ++c)
        {
            float* x = block.getWritePointer (c);
            for (int i = 0; i < n; ++i)
                x[i] = dravolin::TurboStage::softClip (x[i], drive);
        }

        // Only channel 0 is pushed for analysis.
        const float* first = block.getReadPointer (0);
        for (int i = 0; i < n; ++i)
            viz.pushSample (first[i]);
    }

    std::vector<Biquad> biquads;
    float drive = 0.0f;
    dravolin::VizData viz;
};

void referenceBenchmark (benchmark::State& state)
{
    const int blockSize = static_cast<int> (state.range (0));
    dravolin::Processor processor;
    // Used only to derive coefficients and drive; this processor is never run in the timed loop.
    configure (processor, Setting::activeTurbo, blockSize);
    Reference reference (processor);
    // The viz object's timer is stopped so that only the pushes are part of the measured work.
    reference.viz.stopTimer();

    juce::AudioBuffer<float> block (2, blockSize);
    BlockSource source;

    for (auto _ : state)
    {
        source.fill (block);
        reference.process (block);
        benchmark::DoNotOptimize (block.getReadPointer (0));
        benchmark::ClobberMemory();
    }

    addCounters (state, blockSize);
}

void BM_Product_ActiveTurbo (benchmark::State& state) { productBenchmark (state, Setting::activeTurbo); }
void BM_Product_UnityNoTurbo (benchmark::State& state) { productBenchmark (state, Setting::unityNoTurbo); }
void BM_Reference_ActiveTurbo (benchmark::State& state) { referenceBenchmark (state); }

BENCHMARK (BM_Product_ActiveTurbo)->Arg (64)->Arg (512)->Arg (1024);
BENCHMARK (BM_Product_UnityNoTurbo)->Arg (64)->Arg (512)->Arg (1024);
BENCHMARK (BM_Reference_ActiveTurbo)->Arg (64)->Arg (512)->Arg (1024);

/** Collects the medians of the repetitions, per benchmark, in nanoseconds per frame. */
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    // Plain text: the output goes to CI logs.
    RatioReporter() : benchmark::ConsoleReporter (OO_Tabular) {}

    // The console output comes first, then the runs are filtered: of the aggregates only the
    // median is kept, and single iterations only when there were no repetitions.
    void ReportRuns (const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns (runs);
        for (const auto& run : runs)
        {
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name != "median")
                continue;
            if (run.run_type == Run::RT_Iteration && run.repetitions > 1)
                continue;

            const auto it = run.counters.find ("ns_per_frame");
            if (it != run.counters.end())
                nsPerFrame[run.run_name.str()] = it->second.value;
        }
    }

    std::map<std::string, double> nsPerFrame;
};

double get (const RatioReporter& r, const std::string& name)
{
    const auto it = r.nsPerFrame.find (name);
    // A missing run reads as 0.0, which main's ratio then prints as 0.
    return it != r.nsPerFrame.end() ? it->second : 0.0;
}

} // namespace

int main (int argc, char** argv)
{
    // Sets up JUCE's message manager for the whole run, under which the processor and the viz
    // timer are created.
    juce::ScopedJuceInitialiser_GUI juce;
    benchmark::Initialize (&argc, argv);

    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks (&reporter);
    benchmark::Shutdown();

    // A zero or missing denominator gives 0 rather than a division by zero.
    auto ratio = [] (double a, double b) { return b > 0.0 ? a / b : 0.0; };
    std::printf ("\nCost ratios (medians, ns per frame):\n");
    for (const char* size : { "64", "512", "1024" })
    {
        const std::string s (size);
        const auto product = get (reporter, "BM_Product_ActiveTurbo/" + s);
        const auto reference = get (reporter, "BM_Reference_ActiveTurbo/" + s);
        const auto unity = get (reporter, "BM_Product_UnityNoTurbo/" + s);
        // The goal is 1.20 at block 64 and 1.10 otherwise. For example, 0.6 ns against a 0.5 ns
        // reference prints 1.200.
        std::printf ("  block %4s: active/reference %.3f (goal <= %s), active/unity %.1f (goal >= 20)\n",
                     size, ratio (product, reference), s == "64" ? "1.20" : "1.10", ratio (product, unity));
    }
    // Shows how much the per-frame cost grows when blocks shrink from 1024 to 64.
    std::printf ("  active, ns per frame at block 64 / at block 1024: %.3f (goal <= 1.15)\n",
                 ratio (get (reporter, "BM_Product_ActiveTurbo/64"), get (reporter, "BM_Product_ActiveTurbo/1024")));
    return 0;
}
