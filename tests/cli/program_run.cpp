/*
 * Starts the converter as a child with its standard streams wired to pipes or special files, feeds
 * and drains the pipes from one poll loop until all three are closed, then reaps the child. The
 * child's pipe ends are closed here right after the spawn, because end of file and EPIPE appear
 * only once no copy is left open. Checked system calls that fail throw std::system_error.
 */
#include "program_run.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>
#include <system_error>

extern char** environ;

namespace rotavix::test {
namespace {

// Reads errno, so it must directly follow the call it checks.
void Check(bool ok, const char* what) {
    if (!ok) throw std::system_error(errno, std::generic_category(), what);
}

struct TPipe {
    int Read = -1, Write = -1;
    TPipe() {
        int fds[2];
        // Close-on-exec keeps the child from inheriting in.Write, which would hold its own input
        // open for good; the copies made by dup2 lose the flag.
        Check(::pipe2(fds, O_CLOEXEC) == 0, "pipe2");
        Read = fds[0];
        Write = fds[1];
    }
};

// The -1 left behind makes poll skip the entry and lets the loop below see when all three are
// done.
void Close(int& fd) {
    if (fd >= 0) ::close(fd);
    fd = -1;
}

}  // namespace

TRun RunConvert(const std::vector<std::string>& args, std::string_view input, TOutput output, TInput from) {
    ::signal(SIGPIPE, SIG_IGN);  // the child may stop reading its input early
    TPipe in, out, err;
    int outTarget = out.Write;
    if (output == TOutput::DeviceFull) {
        outTarget = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
        Check(outTarget >= 0, "open /dev/full");
    }

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // With Directory the child never gets in.Read, so once it is closed here a write of input text
    // ends in EPIPE.
    if (from == TInput::Directory)
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/", O_RDONLY | O_DIRECTORY, 0);
    else
        posix_spawn_file_actions_adddup2(&actions, in.Read, STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, outTarget, STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, err.Write, STDERR_FILENO);
    std::vector<char*> argv{const_cast<char*>(ROTAVIX_CONVERT_PATH)};
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);

    // Closed before the spawn, so that even the child's first write finds no reader.
    if (output == TOutput::ClosedPipe) Close(out.Read);
    pid_t pid;
    // The child starts with SIGPIPE at its default, as from a shell: ignoring
    // it is the program's own business, not something inherited from here.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
    const int spawned = posix_spawn(&pid, ROTAVIX_CONVERT_PATH, &actions, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    // Only /dev/full has a descriptor of its own; out.Write is closed just below and must not be
    // closed twice.
    if (outTarget != out.Write) ::close(outTarget);
    Close(in.Read);
    Close(out.Write);
    Close(err.Write);
    // posix_spawn returns its error number instead of setting errno, so Check does not fit.
    if (spawned != 0) throw std::system_error(spawned, std::generic_category(), "posix_spawn");

    TRun run;
    // Never block on a full input pipe while the child waits for its output to be read.
    Check(::fcntl(in.Write, F_SETFL, O_NONBLOCK) == 0, "fcntl");
    // The loop closes the pipe only after a write, so empty input needs its end of file here.
    if (input.empty()) Close(in.Write);
    char block[1 << 16];
    for (;;) {
        pollfd fds[3] = {{in.Write, POLLOUT, 0}, {out.Read, POLLIN, 0}, {err.Read, POLLIN, 0}};
        if (fds[0].fd < 0 && fds[1].fd < 0 && fds[2].fd < 0) break;
        Check(::poll(fds, 3, -1) >= 0 || errno == EINTR, "poll");
        if (fds[0].revents != 0) {
            // A short write is normal: only the n accepted bytes are dropped and the rest waits
            // for the next round.
            ssize_t n = ::write(in.Write, input.data(), std::min(input.size(), sizeof block));
            if (n > 0) input.remove_prefix(static_cast<std::size_t>(n));
            if ((n < 0 && errno != EAGAIN && errno != EINTR) || input.empty()) Close(in.Write);  // EPIPE: it stopped reading
        }
        for (auto [index, text] : {std::pair{1, &run.Out}, std::pair{2, &run.Err}}) {
            if (fds[index].revents == 0) continue;
            int& fd = index == 1 ? out.Read : err.Read;
            ssize_t n = ::read(fd, block, sizeof block);
            if (n > 0)
                text->append(block, static_cast<std::size_t>(n));
            else
                Close(fd);
        }
    }
    int status = 0;
    Check(::waitpid(pid, &status, 0) == pid, "waitpid");
    // Exit status 2 stays 2, while an end by SIGSEGV (11) gives 139.
    run.Status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return run;
}

}  // namespace rotavix::test
