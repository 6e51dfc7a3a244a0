/*
 * Counts heap allocations made while audio is processed, to check that processBlock allocates
 * nothing. Every global new and delete in the test binary is replaced with one that counts, but
 * only on a thread inside a ScopedAllocationCount. The fixture first warms a Processor up with
 * fixed band, turbo and drive values. The tests then run 200 blocks, either with the values held
 * still or with automation changing them every block.
 */
#include "engine/Processor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace
{
    // Only allocations made by the thread that is counting are seen, so the message thread's work
    // elsewhere does not muddy the figure.
    thread_local bool counting = false;
    // Atomic, because allocate runs on every thread, although only counting threads add to it.
    std::atomic<long> allocations { 0 };

    void* allocate (std::size_t size, std::size_t alignment = 0)
    {
        if (counting)
            ++allocations;

        // A zero-byte request still gets a real block, since malloc(0) may return null, and that
        // would throw here.
        const auto bytes = size == 0 ? 1 : size;
        // aligned_alloc needs a size that is a multiple of the alignment: 10 bytes at 64 becomes
        // 64. Smaller alignments are met by malloc.
        void* p = alignment > alignof (std::max_align_t)
                      ? std::aligned_alloc (alignment, (bytes + alignment - 1) / alignment * alignment)
                      : std::malloc (bytes);
        if (p == nullptr)
            throw std::bad_alloc();
        return p;
    }

    struct ScopedAllocationCount
    {
        // The count restarts at zero for each scope.
        ScopedAllocationCount() { allocations = 0; counting = true; }
        ~ScopedAllocationCount() { counting = false; }
        long count() const { return allocations.load(); }
    };
} // namespace

void* operator new (std::size_t size) { return allocate (size); }
void* operator new[] (std::size_t size) { return allocate (size); }
void* operator new (std::size_t size, std::align_val_t a) { return allocate (size, static_cast<std::size_t> (a)); }
void* operator new[] (std::size_t size, std::align_val_t a) { return allocate (size, static_cast<std::size_t> (a)); }
// free releases blocks from both malloc and aligned_alloc, so one form serves every delete
// overload.
void operator delete (void* p) noexcept { std::free (p); }
void operator delete[] (void* p) noexcept { std::free (p); }
void operator delete (void* p, std::size_t) noexcept { std::free (p); }
void operator delete[] (void* p, std::size_t) noexcept { std::free (p); }
void operator delete (void* p, std::align_val_t) noexcept { std::free (p); }
void operator delete[] (void* p, std::align_val_t) noexcept { std::free (p); }
void operator delete (void* p, std::size_t, std::align_val_t) noexcept { std::free (p); }
void operator delete[] (void* p, std::size_t, std::align_val_t) noexcept { std::free (p); }

using namespace dravolin;

namespace
{

class AudioPath : public ::testing::Test
{
protected:
    void SetUp() override
    {
        processor.prepareToPlay (48000.0, 512);
        buffer.setSize (2, 512);
        // Band values run -3..3 in a cycle of seven, so neighbouring bands differ.
        for (int i = 0; i < 24; ++i)
            set (makeBandParameterId (i), static_cast<float> ((i % 7) - 3));
        set ("turbo-enabled", 1.0f);
        set ("turbo-drive", 6.0f);
        // Runs before any counting starts, so setup-time allocations are not part of the result.
        for (int i = 0; i < 10; ++i)   // coefficients made, the drive ramp over
            processOnce();
    }

    void set (const juce::String& id, float value)
    {
        auto* parameter = processor.parameterState.getParameter (id);
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
    }

    void processOnce()
    {
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < buffer.getNumSamples(); ++i)
                buffer.setSample (c, i, random.nextFloat() - 0.5f);
        processor.processBlock (buffer, midi);
    }

    Processor processor;
    juce::AudioBuffer<float> buffer;
    juce::MidiBuffer midi;
    // A fixed seed gives the same noise on every run, in the range -0.5..0.5.
    juce::Random random { 5 };
};

} // namespace

TEST (AllocationCounter, SeesAllocationsWhenThereAreSome)
{
    ScopedAllocationCount count;
    std::vector<int> v (100);
    juce::String text ("not a short string, so it lives on the heap");
    // Shows the counter sees allocations at all; without this, the zero counts below would prove
    // nothing.
    EXPECT_GE (count.count(), 2);
}

TEST_F (AudioPath, ProcessBlockAllocatesNothingWithStaticParameters)
{
    ScopedAllocationCount count;
    // 200 blocks of 512 samples is 102400 samples.
    for (int i = 0; i < 200; ++i)   // over 100000 samples: many analysis hand-overs included
        processOnce();
    EXPECT_EQ (count.count(), 0);
}

TEST_F (AudioPath, NothingIsAllocatedWhileGainsAndDriveChangeEveryBlock)
{
    // The parameters are looked up before counting begins, so neither the lookups nor the vector's
    // growth are counted.
    std::vector<juce::AudioProcessorParameter*> bands;
    for (int i = 0; i < 24; ++i)
        bands.push_back (processor.parameterState.getParameter (makeBandParameterId (i)));
    auto* highs = processor.parameterState.getParameter ("highs");
    auto* drive = processor.parameterState.getParameter ("turbo-drive");

    ScopedAllocationCount count;
    for (int i = 0; i < 200; ++i)
    {
        // Host automation delivered with the audio: the reactions run on this thread too.
        bands[static_cast<size_t> (i % 24)]->setValueNotifyingHost (static_cast<float> (i % 33) / 32.0f);
        highs->setValueNotifyingHost (static_cast<float> (i % 13) / 12.0f);
        drive->setValueNotifyingHost (static_cast<float> (i % 12) / 11.0f);
        processOnce();
    }
    EXPECT_EQ (count.count(), 0);
}
