/*
 * Starts the converter with its three standard streams redirected and drives it from a single
 * thread. The constructor spawns the child and keeps the parent's pipe ends; Send only notes the
 * text to write, and the writing happens inside the poll loops of Exchange and FillOutputPipe. Out
 * and Err grow as those loops read, and a descriptor that is done becomes -1, which poll skips.
 * Wait reaps the child but reads nothing, so output larger than a pipe must be drained by Exchange
 * first, as RunConvert does.
 */
#include "program_run.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <limits>
#include <system_error>
#include <thread>

extern char** environ;

namespace rotavix::internal::test {
namespace {

using TClock = std::chrono::steady_clock;

void Check(bool ok, const char* what) {
    // errno is read here, so the failing call must be the last one made before Check.
    if (!ok) throw std::system_error(errno, std::generic_category(), what);
}

struct TPipe {
    int Read = -1, Write = -1;
    TPipe() {
        int fds[2];
        // Close-on-exec keeps the child from inheriting the parent's ends: with its own copy of
        // the input's write end it would never see end of input. The dup2 copies made for the
        // child do not carry the flag.
        Check(::pipe2(fds, O_CLOEXEC) == 0, "pipe2");
        Read = fds[0];
        Write = fds[1];
    }
};

void Close(int& fd) {
    if (fd >= 0) ::close(fd);
    fd = -1;
}

constexpr double Forever = std::numeric_limits<double>::infinity();

TClock::time_point After(double seconds) {
    // Infinity has no integer tick count to convert to, so it gets the latest time point instead.
    if (seconds == Forever) return TClock::time_point::max();
    return TClock::now() + std::chrono::duration_cast<TClock::duration>(std::chrono::duration<double>(seconds));
}

}  // namespace

TConvertProcess::TConvertProcess(const std::vector<std::string>& args, TOutput output, TInput from) {
    ::signal(SIGPIPE, SIG_IGN);  // the child may stop reading its input early
    TPipe in, out, err;
    int outTarget = out.Write;
    if (output == TOutput::DeviceFull) {
        outTarget = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
        Check(outTarget >= 0, "open /dev/full");
    }

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // With Directory nobody holds the pipe's read end after the spawn, so input sent anyway fails
    // with EPIPE and WriteSome drops it.
    if (from == TInput::Directory)
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/", O_RDONLY | O_DIRECTORY, 0);
    else
        posix_spawn_file_actions_adddup2(&actions, in.Read, STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, outTarget, STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, err.Write, STDERR_FILENO);
    std::vector<char*> argv{const_cast<char*>(ROTAVIX_CONVERT_PATH)};
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);

    // Closed before the spawn, so that even the child's first write finds no reader. OutRead
    // becomes -1 and Exchange then waits for standard error alone.
    if (output == TOutput::ClosedPipe) Close(out.Read);
    // The child starts with these signals at their defaults and none blocked,
    // as from a shell: ignoring or catching them is the program's own
    // business, not something inherited from here.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t defaults, none;
    sigemptyset(&defaults);
    for (int signal : {SIGPIPE, SIGINT, SIGTERM, SIGHUP}) sigaddset(&defaults, signal);
    sigemptyset(&none);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setsigmask(&attributes, &none);
    // Without these flags the two signal sets above would be ignored.
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
    const int spawned = posix_spawn(&Child, ROTAVIX_CONVERT_PATH, &actions, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    if (outTarget != out.Write) ::close(outTarget);
    // The parent must drop its copies of the child's ends: a read reports end of file only once
    // every write end is closed, and Exchange relies on that to finish.
    Close(in.Read);
    Close(out.Write);
    Close(err.Write);
    Input = in.Write;
    OutRead = out.Read;
    ErrRead = err.Read;
    // posix_spawn returns its error number rather than setting errno, so Check does not fit. The
    // destructor does not run when a constructor throws, hence the closing by hand.
    if (spawned != 0) {
        Close(Input);
        Close(OutRead);
        Close(ErrRead);
        throw std::system_error(spawned, std::generic_category(), "posix_spawn");
    }
    // Never block on a full input pipe while the child waits for its output to be read.
    Check(::fcntl(Input, F_SETFL, O_NONBLOCK) == 0, "fcntl");
}

TConvertProcess::~TConvertProcess() {
    // Once Status is set the child has been reaped and its pid may belong to another process, so
    // it is signalled only before that.
    if (Status < 0) {
        ::kill(Child, SIGKILL);
        Wait(Forever);
    }
    Close(Input);
    Close(OutRead);
    Close(ErrRead);
}

void TConvertProcess::Send(std::string_view input, bool keepOpen) {
    Pending = input;
    KeepOpen = keepOpen;
    if (Pending.empty() && !KeepOpen) Close(Input);
}

void TConvertProcess::WriteSome() {
    const ssize_t n = ::write(Input, Pending.data(), std::min<std::size_t>(Pending.size(), 1 << 16));
    if (n > 0) Pending.remove_prefix(static_cast<std::size_t>(n));
    // On EAGAIN or EINTR the rest stays in Pending for the next round.
    if (n < 0 && errno != EAGAIN && errno != EINTR) Pending = {};  // EPIPE: it stopped reading
    if (Pending.empty() && !KeepOpen) Close(Input);
}

bool TConvertProcess::Exchange(double seconds, const std::function<bool()>& until) {
    const auto deadline = After(seconds);
    char block[1 << 16];
    while (!(until && until())) {
        if (OutRead < 0 && ErrRead < 0) return true;
        // Input is polled only while text is pending; an idle pipe with room is always writable
        // and would make the loop spin.
        pollfd fds[3] = {{Pending.empty() ? -1 : Input, POLLOUT, 0}, {OutRead, POLLIN, 0}, {ErrRead, POLLIN, 0}};
        // Rounded up, so a remaining 0.3 ms polls for 1 ms instead of counting as expired.
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - TClock::now()).count();
        if (left <= 0) return false;
        const int ready = ::poll(fds, 3, static_cast<int>(std::min<long long>(left, 1000)));
        // After EINTR the revents are still the zeros set above, so nothing is read or written in
        // that round.
        Check(ready >= 0 || errno == EINTR, "poll");
        if (fds[0].revents != 0) WriteSome();
        for (auto [index, text] : {std::pair{1, &Out}, std::pair{2, &Err}}) {
            // A hang-up without data also sets revents; the read then returns 0 and the descriptor
            // is closed.
            if (fds[index].revents == 0) continue;
            int& fd = index == 1 ? OutRead : ErrRead;
            const ssize_t n = ::read(fd, block, sizeof block);
            if (n > 0)
                text->append(block, static_cast<std::size_t>(n));
            else
                Close(fd);
        }
    }
    return true;
}

bool TConvertProcess::FillOutputPipe(double seconds) {
    // A write stops when the pipe has no free page, which it may hold part
    // full: whenever the output stops growing short of the capacity, it is
    // read, and the next write starts on empty pages, which it fills.
    const int capacity = ::fcntl(OutRead, F_GETPIPE_SZ);
    Check(capacity > 0, "F_GETPIPE_SZ");
    for (auto [deadline, before] = std::pair{After(seconds), -1};;) {
        int unread = 0;
        Check(::ioctl(OutRead, FIONREAD, &unread) == 0, "FIONREAD");
        if (unread >= capacity) return true;
        if (TClock::now() >= deadline) return false;
        // The same count on two looks in a row is taken as a stalled writer: 61440 unread of
        // 65536, seen twice, is read out. The initial -1 matches no count, so the first look never
        // qualifies.
        if (unread > 0 && unread == before) {
            const std::size_t size = Out.size();
            Out.resize(size + static_cast<std::size_t>(unread));
            const ssize_t n = ::read(OutRead, Out.data() + size, static_cast<std::size_t>(unread));
            // Trims the text to what read delivered, or back to its old size if it failed.
            Out.resize(size + static_cast<std::size_t>(std::max<ssize_t>(n, 0)));
            // Makes the next count start a fresh comparison after the pipe was emptied.
            unread = -1;
        }
        before = unread;
        pollfd input{Pending.empty() ? -1 : Input, POLLOUT, 0};  // input goes on, for the output to come
        // With no input pending this is just a pause of 2 ms between looks.
        Check(::poll(&input, 1, 2) >= 0 || errno == EINTR, "poll");
        if (input.revents != 0) WriteSome();
    }
}

int TConvertProcess::Wait(double seconds) {
    const auto deadline = After(seconds);
    // A child can be reaped only once, so later calls return the stored Status without calling
    // waitpid.
    while (Status < 0) {
        int status = 0;
        const pid_t ended = ::waitpid(Child, &status, seconds == Forever ? 0 : WNOHANG);
        Check(ended >= 0 || errno == EINTR, "waitpid");
        if (ended == Child) {
            // An end by SIGTERM, signal 15, gives 143.
            Status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        } else {
            // Tested after waitpid, so even a wait of 0 seconds looks once.
            if (TClock::now() >= deadline) return -1;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
    return Status;
}

TRun RunConvert(const std::vector<std::string>& args, std::string_view input, TOutput output, TInput from) {
    TConvertProcess process(args, output, from);
    process.Send(input);
    process.Exchange(Forever);
    TRun run;
    run.Status = process.Wait(Forever);
    run.Out = std::move(process.Out);
    run.Err = std::move(process.Err);
    return run;
}

}  // namespace rotavix::internal::test
