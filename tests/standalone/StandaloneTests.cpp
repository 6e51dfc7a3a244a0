// The standalone program started as a user would start it, on the X server CI provides: its
// window with the editor appears, audio runs through it, and it quits cleanly when its window is
// asked to close, as a window manager's close button does.
//
// Audio: the test gives the program a scratch HOME whose ~/.asoundrc makes ALSA's "default"
// device a dummy one, ALSA's file plugin on its null device, reading its input from one FIFO and
// writing its output to another. The test feeds a sine in and reads what comes out, at about the
// real-time rate (the null device keeps no time of its own).

#include "common/TextEncodings.h"

#include <gtest/gtest.h>

#include <alsa/asoundlib.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <mutex>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace
{
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr int sampleRate = 48000;
constexpr float sineLevel = 0.5f;

//==============================================================================
/** A HOME of the test's own, so the program's settings and ALSA configuration are ours. */
class ScratchHome
{
public:
    ScratchHome()
    {
        char pattern[] = "/tmp/dravolin-standalone-XXXXXX";
        const char* made = mkdtemp (pattern);

        if (made != nullptr)
        {
            path = made;
            fs::create_directories (path / ".config");
        }
    }

    ~ScratchHome()
    {
        std::error_code ignored;

        if (! path.empty())
            fs::remove_all (path, ignored);
    }

    ScratchHome (const ScratchHome&) = delete;
    ScratchHome& operator= (const ScratchHome&) = delete;

    void write (const fs::path& relative, const std::string& text) const
    {
        std::ofstream (path / relative) << text;
    }

    std::string read (const fs::path& relative) const
    {
        std::ifstream file (path / relative);
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }

    fs::path path;
};

/** "default" = stereo 32-bit float at 48 kHz whatever the program opens, onto ALSA's file plugin
    and its null device: playback goes to out.fifo, capture comes from in.fifo. Separate plugins
    for the two directions, because the file plugin also records what it captures into its file. */
std::string dummyDeviceConfiguration (const fs::path& home)
{
    return "pcm.dravolin_playback {\n"
           "    type file\n"
           "    slave.pcm { type null }\n"
           "    file \"" + (home / "out.fifo").string() + "\"\n"
           "    format \"raw\"\n"
           "}\n"
           "pcm.dravolin_capture {\n"
           "    type file\n"
           "    slave.pcm { type null }\n"
           "    file \"/dev/null\"\n"
           "    infile \"" + (home / "in.fifo").string() + "\"\n"
           "    format \"raw\"\n"
           "}\n"
           "pcm.dravolin_dummy {\n"
           "    type asym\n"
           "    playback.pcm \"dravolin_playback\"\n"
           "    capture.pcm \"dravolin_capture\"\n"
           "}\n"
           "pcm.!default {\n"
           "    type plug\n"
           "    slave {\n"
           "        pcm \"dravolin_dummy\"\n"
           "        format FLOAT_LE\n"
           "        channels 2\n"
           "        rate " + std::to_string (sampleRate) + "\n"
           "    }\n"
           "}\n";
}

/** A "default" device that can't be opened: a sound card that doesn't exist. */
std::string noDeviceConfiguration()
{
    return "pcm.!default {\n    type hw\n    card 31\n}\nctl.!default {\n    type hw\n    card 31\n}\n";
}

/** The standalone's settings with its input unmuted, so the sine reaches the processor. */
std::string unmutedInputSettings()
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<PROPERTIES>\n"
           "  <VALUE name=\"shouldMuteInput\" val=\"0\"/>\n"
           "</PROPERTIES>\n";
}

/** The framework's base64 form of a memory block, as its settings store the plug-in's state: the
    size, a dot, then the bits least significant first, six to a character of its own alphabet. */
const std::string base64Alphabet = ".ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+";

std::string toFrameworkBase64 (const std::string& bytes)
{
    const auto bits = bytes.size() * 8;
    std::string text = std::to_string (bytes.size()) + ".";

    for (std::size_t first = 0; first < bits; first += 6)
    {
        unsigned sextet = 0;

        for (std::size_t b = 0; b < 6 && first + b < bits; ++b)
            sextet |= ((static_cast<unsigned char> (bytes[(first + b) / 8]) >> ((first + b) % 8)) & 1u) << b;

        text += base64Alphabet[sextet];
    }

    return text;
}

std::string fromFrameworkBase64 (const std::string& text)
{
    const auto dot = text.find ('.');

    if (dot == std::string::npos || dot == 0)
        return {};

    std::string bytes (std::stoul (text.substr (0, dot)), '\0');
    std::size_t bit = 0;

    for (auto c : text.substr (dot + 1))
    {
        const auto sextet = base64Alphabet.find (c);

        if (sextet == std::string::npos)
            continue;

        for (std::size_t b = 0; b < 6 && bit + b < bytes.size() * 8; ++b)
            if ((sextet >> b) & 1u)
                bytes[(bit + b) / 8] = static_cast<char> (bytes[(bit + b) / 8] | (1 << ((bit + b) % 8)));

        bit += 6;
    }

    return bytes;
}

/** The standalone's settings holding a plug-in state, as it saved one when it last quit. */
std::string settingsWithState (const std::string& state)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<PROPERTIES>\n"
           "  <VALUE name=\"filterState\" val=\"" + toFrameworkBase64 (state) + "\"/>\n"
           "</PROPERTIES>\n";
}

/** The plug-in state in the settings the program wrote, decoded; empty when there is none. */
std::string savedStateIn (const std::string& settings)
{
    const std::string key = "name=\"filterState\" val=\"";
    const auto at = settings.find (key);

    if (at == std::string::npos)
        return {};

    const auto start = at + key.size();
    return fromFrameworkBase64 (settings.substr (start, settings.find ('"', start) - start));
}

/** An attribute's text in the first element that holds the given text; nothing when there is none. */
std::optional<std::string> attributeAfter (const std::string& xml, const std::string& marker, const std::string& attribute)
{
    const auto element = xml.find (marker);
    const auto key = attribute + "=\"";
    const auto at = element == std::string::npos ? element : xml.find (key, element);

    if (at == std::string::npos)
        return std::nullopt;

    const auto start = at + key.size();
    return xml.substr (start, xml.find ('"', start) - start);
}

//==============================================================================
/** The program, started with the scratch HOME; killed if the test leaves it running. */
class Program
{
public:
    Program (const std::string& file, const fs::path& home)
    {
        std::vector<std::string> environment;

        for (char** entry = environ; *entry != nullptr; ++entry)
            if (std::strncmp (*entry, "HOME=", 5) != 0)
                environment.emplace_back (*entry);

        environment.push_back ("HOME=" + home.string());

        std::vector<char*> envp;

        for (auto& entry : environment)
            envp.push_back (entry.data());

        envp.push_back (nullptr);

        std::string program = file;
        char* argv[] = { program.data(), nullptr };
        const auto logFile = (home / "program.log").string();

        pid = fork();

        if (pid == 0)
        {
            const int log = open (logFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);

            if (log >= 0)
            {
                dup2 (log, STDOUT_FILENO);
                dup2 (log, STDERR_FILENO);
                close (log);
            }

            execve (program.c_str(), argv, envp.data());
            _exit (127);
        }
    }

    ~Program()
    {
        if (isRunning())
        {
            kill (pid, SIGKILL);
            waitpid (pid, nullptr, 0);
        }
    }

    Program (const Program&) = delete;
    Program& operator= (const Program&) = delete;

    bool isRunning()
    {
        if (pid <= 0 || exited)
            return false;

        int status = 0;

        if (waitpid (pid, &status, WNOHANG) == pid)
        {
            exited = true;
            exitStatus = status;
            return false;
        }

        return true;
    }

    /** True when the program ended within the time; its wait status is then in exitStatus. */
    bool waitForExit (std::chrono::milliseconds timeout)
    {
        const auto end = Clock::now() + timeout;

        while (isRunning())
        {
            if (Clock::now() > end)
                return false;

            std::this_thread::sleep_for (20ms);
        }

        return exited;
    }

    pid_t pid = -1;
    bool exited = false;
    int exitStatus = 0;
};

//==============================================================================
/** Windows of other programs on the same display (tests run in parallel) can vanish between our
    listing them and asking about them; such errors are expected, and Xlib's default handler
    would end the test for them. */
int ignoreXError (Display*, XErrorEvent*)
{
    return 0;
}

/** Our connection to the X server, to find the program's window and ask it to close. */
class Desktop
{
public:
    Desktop() : display (XOpenDisplay (nullptr))
    {
        // Xvfb resets itself when its last client leaves and refuses connections meanwhile; ours
        // then stays open while the program starts, so the program never meets such a reset.
        for (int attempt = 0; display == nullptr && attempt < 100 && std::getenv ("DISPLAY") != nullptr; ++attempt)
        {
            std::this_thread::sleep_for (20ms);
            display = XOpenDisplay (nullptr);
        }

        if (display == nullptr)
            return;

        XSetErrorHandler (ignoreXError);

        // CI's X server runs no window manager, and JUCE looks up the window manager's protocol
        // atoms only if they already exist when it starts: without them its window would never
        // learn that it is being closed. A window manager would have created them.
        for (const auto* atom : { "WM_PROTOCOLS", "WM_DELETE_WINDOW", "WM_TAKE_FOCUS", "WM_STATE", "WM_CHANGE_STATE",
                                  "_NET_WM_PING", "_NET_WM_STATE", "_NET_WM_STATE_HIDDEN", "_NET_WM_WINDOW_TYPE" })
            XInternAtom (display, atom, False);

        XSync (display, False);
    }

    ~Desktop()
    {
        if (display != nullptr)
            XCloseDisplay (display);
    }

    Desktop (const Desktop&) = delete;
    Desktop& operator= (const Desktop&) = delete;

    Display* get() const noexcept { return display; }

    /** The program's viewable top-level window (the one with its _NET_WM_PID), or 0. */
    Window findWindow (pid_t pid)
    {
        const auto pidAtom = XInternAtom (display, "_NET_WM_PID", False);
        Window root = 0, parent = 0;
        Window* children = nullptr;
        unsigned count = 0;
        Window found = 0;

        if (XQueryTree (display, DefaultRootWindow (display), &root, &parent, &children, &count) == 0)
            return 0;

        for (unsigned i = 0; i < count && found == 0; ++i)
        {
            Atom type = 0;
            int format = 0;
            unsigned long items = 0, remaining = 0;
            unsigned char* data = nullptr;

            if (XGetWindowProperty (display, children[i], pidAtom, 0, 1, False, XA_CARDINAL, &type, &format,
                                    &items, &remaining, &data) == Success && data != nullptr)
            {
                unsigned long windowPid = 0;
                std::memcpy (&windowPid, data, sizeof (windowPid));
                XFree (data);

                XWindowAttributes attributes {};

                if (items == 1 && windowPid == static_cast<unsigned long> (pid)
                    && XGetWindowAttributes (display, children[i], &attributes) != 0
                    && attributes.map_state == IsViewable)
                    found = children[i];
            }
        }

        if (children != nullptr)
            XFree (children);

        return found;
    }

    std::string name (Window window)
    {
        // JUCE writes WM_NAME as UTF8_STRING, which XFetchName doesn't return.
        Atom type = 0;
        int format = 0;
        unsigned long items = 0, remaining = 0;
        unsigned char* data = nullptr;
        std::string result;

        if (XGetWindowProperty (display, window, XA_WM_NAME, 0, 256, False, AnyPropertyType, &type, &format,
                                &items, &remaining, &data) == Success && data != nullptr)
        {
            if (format == 8)
                result.assign (reinterpret_cast<const char*> (data), items);

            XFree (data);
        }

        return result;
    }

    XWindowAttributes attributes (Window window)
    {
        XWindowAttributes result {};
        XGetWindowAttributes (display, window, &result);
        return result;
    }

    /** How many different colours a grid over the window's content (below its title bar) shows. */
    std::size_t coloursBelowTitle (Window window)
    {
        const auto size = attributes (window);
        const int top = std::min (40, size.height / 4);

        if (size.width < 2 || size.height - top < 2)
            return 0;

        auto* image = XGetImage (display, window, 0, top, static_cast<unsigned> (size.width),
                                 static_cast<unsigned> (size.height - top), AllPlanes, ZPixmap);

        if (image == nullptr)
            return 0;

        std::set<unsigned long> colours;

        for (int y = 0; y < size.height - top; y += 3)
            for (int x = 0; x < size.width; x += 3)
                colours.insert (XGetPixel (image, x, y));

        XDestroyImage (image);
        return colours.size();
    }

    /** What a window manager sends when the user clicks the window's close button. */
    void askToClose (Window window)
    {
        XEvent event {};
        event.xclient.type = ClientMessage;
        event.xclient.window = window;
        event.xclient.message_type = XInternAtom (display, "WM_PROTOCOLS", False);
        event.xclient.format = 32;
        event.xclient.data.l[0] = static_cast<long> (XInternAtom (display, "WM_DELETE_WINDOW", False));
        event.xclient.data.l[1] = CurrentTime;
        XSendEvent (display, window, False, NoEventMask, &event);
        XSync (display, False);
    }

private:
    Display* display;
};

//==============================================================================
/** Feeds a stereo sine into in.fifo and reads what the program plays from out.fifo, paced at
    about real time. Both FIFOs are opened read-write, so ALSA's opens never wait for us and our
    reads never see an end while the program reopens the device. */
class DummyDeviceTraffic
{
public:
    explicit DummyDeviceTraffic (const fs::path& home)
    {
        const auto in = home / "in.fifo", out = home / "out.fifo";
        mkfifo (in.c_str(), 0600);
        mkfifo (out.c_str(), 0600);
        inFd = open (in.c_str(), O_RDWR | O_NONBLOCK);
        outFd = open (out.c_str(), O_RDWR | O_NONBLOCK);

        feeder = std::thread ([this] { feed(); });
        reader = std::thread ([this] { drain(); });
    }

    ~DummyDeviceTraffic()
    {
        stop = true;
        feeder.join();
        reader.join();
        close (inFd);
        close (outFd);
    }

    DummyDeviceTraffic (const DummyDeviceTraffic&) = delete;
    DummyDeviceTraffic& operator= (const DummyDeviceTraffic&) = delete;

    bool isOpen() const noexcept { return inFd >= 0 && outFd >= 0; }

    std::atomic<std::uint64_t> framesOut { 0 };
    std::atomic<std::uint64_t> loudFramesOut { 0 };
    std::atomic<std::uint64_t> badSamplesOut { 0 };
    std::atomic<float> peakOut { 0.0f };

private:
    void feed()
    {
        std::vector<float> block (2 * 256);
        std::uint64_t frame = 0;
        std::size_t pendingBytes = 0, offset = 0;

        while (! stop)
        {
            if (pendingBytes == 0)
            {
                for (std::size_t i = 0; i < 256; ++i, ++frame)
                {
                    const auto phase = 2.0 * M_PI * 441.0 * static_cast<double> (frame) / sampleRate;
                    block[2 * i] = block[2 * i + 1] = sineLevel * static_cast<float> (std::sin (phase));
                }

                pendingBytes = block.size() * sizeof (float);
                offset = 0;
            }

            pollfd descriptor { inFd, POLLOUT, 0 };

            if (poll (&descriptor, 1, 20) <= 0)
                continue;

            const auto written = write (inFd, reinterpret_cast<const char*> (block.data()) + offset, pendingBytes);

            if (written > 0)
            {
                pendingBytes -= static_cast<std::size_t> (written);
                offset += static_cast<std::size_t> (written);
            }
        }
    }

    void drain()
    {
        // 8 bytes a frame; 4 KiB every ~10 ms is a little above real time.
        std::vector<char> buffer (4096);
        std::vector<char> partial;

        while (! stop)
        {
            pollfd descriptor { outFd, POLLIN, 0 };

            if (poll (&descriptor, 1, 20) <= 0)
                continue;

            const auto count = read (outFd, buffer.data(), buffer.size());

            if (count > 0)
            {
                partial.insert (partial.end(), buffer.data(), buffer.data() + count);
                const auto frames = partial.size() / 8;

                for (std::size_t i = 0; i < frames; ++i)
                {
                    float left = 0.0f, right = 0.0f;
                    std::memcpy (&left, partial.data() + 8 * i, 4);
                    std::memcpy (&right, partial.data() + 8 * i + 4, 4);

                    if (! std::isfinite (left) || ! std::isfinite (right) || std::abs (left) > 1.0f || std::abs (right) > 1.0f)
                        ++badSamplesOut;
                    else if (std::abs (left) > 0.1f)
                        ++loudFramesOut;

                    peakOut = std::max (peakOut.load(), std::abs (left));
                }

                framesOut += frames;
                partial.erase (partial.begin(), partial.begin() + static_cast<std::ptrdiff_t> (frames * 8));
            }

            std::this_thread::sleep_for (9ms);
        }
    }

    int inFd = -1, outFd = -1;
    std::atomic<bool> stop { false };
    std::thread feeder, reader;
};

//==============================================================================
/** Whether ALSA here can open the dummy device the scratch HOME describes, both ways. Asked in a
    child process, which reads that HOME's configuration fresh. */
bool dummyDeviceOpens (const fs::path& home)
{
    const auto child = fork();

    if (child == 0)
    {
        setenv ("HOME", home.c_str(), 1);
        bool opened = true;

        for (const auto stream : { SND_PCM_STREAM_PLAYBACK, SND_PCM_STREAM_CAPTURE })
        {
            snd_pcm_t* pcm = nullptr;

            if (snd_pcm_open (&pcm, "default", stream, SND_PCM_NONBLOCK) < 0)
                opened = false;
            else
                snd_pcm_close (pcm);
        }

        _exit (opened ? 0 : 1);
    }

    int status = 0;
    return child > 0 && waitpid (child, &status, 0) == child && WIFEXITED (status) && WEXITSTATUS (status) == 0;
}

template <typename Condition>
bool waitFor (Condition&& condition, std::chrono::milliseconds timeout)
{
    const auto end = Clock::now() + timeout;

    while (! condition())
    {
        if (Clock::now() > end)
            return condition();

        std::this_thread::sleep_for (20ms);
    }

    return true;
}

/** Finds the program's window and checks it shows the editor. */
Window expectWindowWithEditor (Desktop& desktop, Program& program)
{
    Window window = 0;
    EXPECT_TRUE (waitFor ([&] { return ! program.isRunning() || (window = desktop.findWindow (program.pid)) != 0; }, 30s));
    EXPECT_TRUE (program.isRunning()) << "the program ended on its own";

    if (window == 0)
    {
        ADD_FAILURE() << "no window of the program appeared";
        return 0;
    }

    EXPECT_EQ (desktop.name (window), "Dravolin");

    const auto size = desktop.attributes (window);
    EXPECT_GE (size.width, 300);
    EXPECT_GE (size.height, 300);

    // The editor is painted: more than a plain background below the title bar.
    EXPECT_TRUE (waitFor ([&] { return desktop.coloursBelowTitle (window) >= 4; }, 10s))
        << "the window shows " << desktop.coloursBelowTitle (window) << " colours";

    return window;
}

void expectCleanQuit (Desktop& desktop, Program& program, Window window, const ScratchHome& home)
{
    desktop.askToClose (window);
    ASSERT_TRUE (program.waitForExit (30s)) << "the program didn't quit when its window was closed";
    EXPECT_TRUE (WIFEXITED (program.exitStatus)) << "wait status " << program.exitStatus;
    EXPECT_EQ (WEXITSTATUS (program.exitStatus), 0) << home.read ("program.log");

    // It saved its settings on the way out, as a clean quit does.
    EXPECT_TRUE (fs::exists (home.path / ".config" / "Dravolin.settings"));
}

} // namespace

//==============================================================================
TEST (Standalone, ShowsItsEditorProcessesAudioAndQuitsCleanly)
{
    Desktop desktop;
    ASSERT_NE (desktop.get(), nullptr) << "no X display: run the tests under xvfb-run";

    ScratchHome home;
    ASSERT_FALSE (home.path.empty());
    home.write (".asoundrc", dummyDeviceConfiguration (home.path));
    home.write (".config/Dravolin.settings", unmutedInputSettings());

    DummyDeviceTraffic audio (home.path);
    ASSERT_TRUE (audio.isOpen());

    const bool deviceAvailable = dummyDeviceOpens (home.path);

    if (! deviceAvailable)
        std::cout << "[ note ] ALSA here can't open the dummy device (its file and null plugins): "
                     "the program runs without audio, and only its window and quitting are checked\n";

    Program program (DRAVOLIN_STANDALONE_FILE, home.path);
    ASSERT_GT (program.pid, 0);

    const auto window = expectWindowWithEditor (desktop, program);
    ASSERT_NE (window, 0u);

    if (deviceAvailable)
    {
        // A second of audio through the dummy device: the sine comes back out (the processor at
        // its defaults passes it through), finite and at its level.
        const bool audioArrived = waitFor ([&] { return audio.loudFramesOut >= static_cast<std::uint64_t> (sampleRate); }, 30s);

        if (audio.framesOut == 0)
            ADD_FAILURE() << "the program never played through the dummy ALSA device";

        EXPECT_TRUE (audioArrived) << audio.framesOut << " frames out, " << audio.loudFramesOut << " of them carrying the sine";
        EXPECT_EQ (audio.badSamplesOut.load(), 0u);
        EXPECT_NEAR (audio.peakOut.load(), sineLevel, 0.05f);
    }

    expectCleanQuit (desktop, program, window, home);

    if (deviceAvailable)
    {
        const auto settings = home.read (".config/Dravolin.settings");
        EXPECT_NE (settings.find ("audioSetup"), std::string::npos) << settings;
    }
}

TEST (Standalone, StartsWithoutAnAudioDeviceAndQuitsCleanly)
{
    Desktop desktop;
    ASSERT_NE (desktop.get(), nullptr) << "no X display: run the tests under xvfb-run";

    ScratchHome home;
    ASSERT_FALSE (home.path.empty());
    home.write (".asoundrc", noDeviceConfiguration());
    EXPECT_FALSE (dummyDeviceOpens (home.path)) << "the device meant to be missing opens";

    std::cout << "[ note ] no audio device on purpose: the program starts without one\n";

    Program program (DRAVOLIN_STANDALONE_FILE, home.path);
    ASSERT_GT (program.pid, 0);

    const auto window = expectWindowWithEditor (desktop, program);
    ASSERT_NE (window, 0u);
    std::this_thread::sleep_for (500ms);
    EXPECT_TRUE (program.isRunning());

    expectCleanQuit (desktop, program, window, home);
}

TEST (Standalone, ReopensTheStateItSavedAndRefusesOneThatIsNotUtf8)
{
    Desktop desktop;
    ASSERT_NE (desktop.get(), nullptr) << "no X display: run the tests under xvfb-run";

    // The state the program finds in its settings when it starts, and what it saves when it quits: a
    // state of ours comes back with its band level and program; the same state in UTF-16 changes nothing.
    const std::string state = "<Dravolin program=\"3\"><PARAM id=\"band-level-01\" value=\"5\"/></Dravolin>";
    const auto utf16 = dravolin::test::encodedAs (state, dravolin::test::utf16LE);

    struct Case
    {
        const char* name;
        std::string stored;
        double bandLevel;
        const char* program;
    };

    for (const auto& [name, stored, bandLevel, program] : { Case { "UTF-8", state, 5.0, "3" },
                                                             Case { "UTF-16LE without a mark", utf16, 0.0, "0" } })
    {
        SCOPED_TRACE (name);
        ScratchHome home;
        ASSERT_FALSE (home.path.empty());
        home.write (".asoundrc", noDeviceConfiguration());
        home.write (".config/Dravolin.settings", settingsWithState (stored));

        Program running (DRAVOLIN_STANDALONE_FILE, home.path);
        ASSERT_GT (running.pid, 0);

        const auto window = expectWindowWithEditor (desktop, running);
        ASSERT_NE (window, 0u);
        expectCleanQuit (desktop, running, window, home);

        const auto saved = savedStateIn (home.read (".config/Dravolin.settings"));
        ASSERT_NE (saved.find ("<Dravolin"), std::string::npos) << saved;
        EXPECT_EQ (saved.find ('\0'), std::string::npos) << "a NUL in what was saved";

        const auto savedLevel = attributeAfter (saved, "id=\"band-level-01\"", "value");
        ASSERT_TRUE (savedLevel.has_value()) << saved;
        EXPECT_EQ (std::stod (*savedLevel), bandLevel) << saved;
        EXPECT_EQ (attributeAfter (saved, "<Dravolin", "program"), std::optional<std::string> (program)) << saved;
    }
}
