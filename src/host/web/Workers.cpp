// Worker processes: the spawner (a single-threaded fork of the server made at start-up) forks one
// worker per session and hands the server its socket over SCM_RIGHTS; the worker answers one reply
// line per request line until its socket closes, then exits without unwinding its window thread.
#include "host/web/Workers.h"

#include <poll.h>
#include <signal.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/uio.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <thread>

namespace host::web {
namespace {

using nlohmann::json;

// How long an ending session's windows may take to unwind.
constexpr unsigned kUnwindSeconds = 10;
// How long the server's thread looks for a worker's answer before it sleeps: about the work of
// a key, so that the answer to one is read the moment it is written. A long wait (a procedure,
// a poll while the windows work) costs that much of a core once.
constexpr std::chrono::microseconds kAnswerSpin{1500};
// How long a worker looks for a request the server has said is coming (Expect): the checks
// the server makes before it sends it.
constexpr std::chrono::microseconds kRequestSpin{500};
// How long a reader spins without giving way to other threads of its core.
constexpr std::chrono::microseconds kSpinAlone{50};

std::string Text(const json& message) {
    return message.dump(-1, ' ', false, json::error_handler_t::replace);
}

bool WriteAll(int fd, std::string_view data) {
    while (!data.empty()) {
        const ssize_t n = ::send(fd, data.data(), data.size(), MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// ReplyLine's line, written from its parts: the answer's body is not copied once more.
bool WriteReply(int fd, const WorkerReply& reply) {
    char head[24];
    char* at = std::to_chars(head, head + sizeof head - 1, reply.status).ptr;
    *at++ = ' ';
    char newline = '\n';
    iovec parts[] = {{head, static_cast<std::size_t>(at - head)},
                     {const_cast<char*>(reply.body.data()), reply.body.size()},
                     {&newline, 1}};
    msghdr message{};
    message.msg_iov = parts;
    message.msg_iovlen = std::size(parts);
    while (message.msg_iovlen > 0) {
        ssize_t n = ::sendmsg(fd, &message, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        // A part written in part goes on from where it stopped.
        for (; message.msg_iovlen > 0 && static_cast<std::size_t>(n) >= message.msg_iov->iov_len;
             ++message.msg_iov, --message.msg_iovlen)
            n -= static_cast<ssize_t>(message.msg_iov->iov_len);
        if (message.msg_iovlen > 0) {
            message.msg_iov->iov_base = static_cast<char*>(message.msg_iov->iov_base) + n;
            message.msg_iov->iov_len -= static_cast<std::size_t>(n);
        }
    }
    return true;
}

// Lines of one socket; `timeout` < 0 waits for ever. False at the end, on error or timeout.
class LineReader {
  public:
    explicit LineReader(int fd) : fd_(fd) {}
    enum class Result { Line, End, Timeout, Interrupted };
    // `interrupt`, when given, is an eventfd that ends the wait (and is read back to zero).
    // For up to `spin` the reader looks without sleeping: a line that comes meanwhile is read
    // without the wake-up of a sleeping thread, which costs more than most of a key's work.
    Result Next(std::string& line, int timeoutMs, int interrupt = -1,
                std::chrono::microseconds spin = {}) {
        const auto start = std::chrono::steady_clock::now();
        const auto deadline = timeoutMs >= 0 ? start + std::chrono::milliseconds(timeoutMs)
                                             : std::chrono::steady_clock::time_point::max();
        auto spinEnd = start + std::min<std::chrono::steady_clock::duration>(
                                   spin, std::chrono::milliseconds(std::max(timeoutMs, 0)));
        auto spinFrom = start;
        for (;;) {
            const std::size_t nl = buffer_.find('\n');
            if (nl == 0) {
                // The server's word that a request follows: it is read awake.
                buffer_.erase(0, 1);
                spin = kRequestSpin;
                spinFrom = std::chrono::steady_clock::now();
                spinEnd = std::min(spinFrom + spin, deadline);
                continue;
            }
            if (nl != std::string::npos) {
                line.assign(buffer_, 0, nl);
                buffer_.erase(0, nl + 1);
                return Result::Line;
            }
            if (spin.count() > 0 && std::chrono::steady_clock::now() < spinEnd) {
                char chunk[65536];
                const ssize_t n = ::recv(fd_, chunk, sizeof chunk, MSG_DONTWAIT);
                if (n > 0) {
                    buffer_.append(chunk, static_cast<std::size_t>(n));
                    continue;
                }
                if (n == 0) return Result::End;
                if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) {
                    // The writer may be waiting for this very core (a busy machine, or fewer
                    // cores than sessions): past a first moment, let it run rather than spin
                    // in its way.
                    if (std::chrono::steady_clock::now() - spinFrom > kSpinAlone)
                        std::this_thread::yield();
                    continue;
                }
                return Result::End;
            }
            int wait = -1;
            if (timeoutMs >= 0) {
                const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                    deadline - std::chrono::steady_clock::now());
                if (left.count() <= 0) return Result::Timeout;
                wait = static_cast<int>(left.count());
            }
            pollfd p[2] = {{fd_, POLLIN, 0}, {interrupt, POLLIN, 0}};
            const int r = ::poll(p, interrupt >= 0 ? 2 : 1, wait);
            if (r < 0 && errno == EINTR) continue;
            if (r < 0) return Result::End;
            if (r == 0) return Result::Timeout;
            if (interrupt >= 0 && (p[1].revents & POLLIN)) {
                eventfd_t count = 0;
                ::eventfd_read(interrupt, &count);
                return Result::Interrupted;
            }
            char chunk[65536];
            const ssize_t n = ::read(fd_, chunk, sizeof chunk);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return Result::End;
            buffer_.append(chunk, static_cast<std::size_t>(n));
        }
    }

  private:
    int fd_;
    std::string buffer_;
};

// A worker's socket as the inbox of its session: read by one thread at a time, the session's
// display says which.
class SocketInbox final : public Inbox {
  public:
    explicit SocketInbox(int fd) : in_(fd), interrupt_(::eventfd(0, EFD_CLOEXEC)) {
        if (interrupt_ < 0) throw std::runtime_error("cannot make the worker's wake-up");
    }
    ~SocketInbox() override { ::close(interrupt_); }
    Read Next(std::string& line) override {
        switch (in_.Next(line, -1, interrupt_)) {
            case LineReader::Result::Line:
                return Read::Line;
            case LineReader::Result::Interrupted:
            case LineReader::Result::Timeout:
                return Read::Interrupted;
            case LineReader::Result::End:
                break;
        }
        return Read::End;
    }
    void Interrupt() override { ::eventfd_write(interrupt_, 1); }

  private:
    LineReader in_;
    int interrupt_;
};

[[noreturn]] void RunWorker(int fd, const std::string& login, const WorkerSetup& setup) {
    ::signal(SIGCHLD, SIG_DFL);
    ::signal(SIGPIPE, SIG_IGN);
    std::unique_ptr<WorkerSession> session;
    std::string failure;
    SocketInbox inbox(fd);
    bool written = true;
    auto send = [&](WorkerReply reply) { written = WriteReply(fd, reply) && written; };
    try {
        session = std::make_unique<WorkerSession>(login, setup ? setup() : SessionHooks{});
        // Answers the window thread sends go to the socket; a failed write shows as its end.
        session->UseInbox(inbox, [fd](WorkerReply reply) { WriteReply(fd, reply); });
    } catch (const std::exception& e) {
        failure = e.what();
    }
    std::string line;
    while (session ? session->NextRequest(line) : inbox.Next(line) == Inbox::Read::Line) {
        const json request = RequestOfLine(line);
        if (!failure.empty())
            send({500, Text({{"error", failure}})});
        else if (request.is_discarded())
            send({400, Text({{"error", "a request is one JSON object"}})});
        else
            session->Handle(request, send);  // the window thread may be the one that writes
        if (!written) break;
    }
    // The session's windows unwind first, so a new document still half-entered goes as its
    // Cancel would take it (sign-out, idle timeout, the server gone). A window thread that does
    // not come back in time is cut off; the database undoes its open transaction and the next
    // start-up sweeps its draft.
    ::alarm(kUnwindSeconds);
    session.reset();
    std::fflush(nullptr);
    ::_exit(0);
}

// Sends a worker's socket and pid (-1: the fork failed) to the server.
void SendWorker(int control, int fd, pid_t pid) {
    std::int32_t id = static_cast<std::int32_t>(pid);
    iovec iov{&id, sizeof id};
    alignas(cmsghdr) char space[CMSG_SPACE(sizeof(int))] = {};
    msghdr msg{};
    msg.msg_iov = &iov;
    msg.msg_iovlen = 1;
    if (fd >= 0) {
        msg.msg_control = space;
        msg.msg_controllen = sizeof space;
        cmsghdr* c = CMSG_FIRSTHDR(&msg);
        c->cmsg_level = SOL_SOCKET;
        c->cmsg_type = SCM_RIGHTS;
        c->cmsg_len = CMSG_LEN(sizeof(int));
        std::memcpy(CMSG_DATA(c), &fd, sizeof fd);
    }
    while (::sendmsg(control, &msg, MSG_NOSIGNAL) < 0 && errno == EINTR) {
    }
}

[[noreturn]] void RunSpawner(int control, const WorkerSetup& setup) {
    // Workers are reaped by the system; nobody waits for them.
    ::signal(SIGCHLD, SIG_IGN);
    ::signal(SIGPIPE, SIG_IGN);
    for (;;) {
        char buf[512];
        const ssize_t n = ::recv(control, buf, sizeof buf, 0);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) ::_exit(0);  // the server has gone
        const std::string login(buf, static_cast<std::size_t>(n));
        int pair[2];
        if (::socketpair(AF_UNIX, SOCK_STREAM, 0, pair) != 0) {
            SendWorker(control, -1, -1);
            continue;
        }
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::close(control);
            ::close(pair[0]);
            RunWorker(pair[1], login, setup);
        }
        SendWorker(control, pid > 0 ? pair[0] : -1, pid);
        ::close(pair[0]);
        ::close(pair[1]);
    }
}

class ProcessWorker final : public WorkerChannel {
  public:
    explicit ProcessWorker(int fd) : fd_(fd), in_(fd) {}
    ~ProcessWorker() override {
        Close();
        ::close(fd_);
    }

    WorkerReply CallLine(std::string line, std::chrono::milliseconds timeout) override {
        std::lock_guard lock(mutex_);
        if (broken_) throw WorkerGone("The session has ended.");
        if (!WriteAll(fd_, line)) Broken("The session has ended.");
        switch (in_.Next(line, static_cast<int>(timeout.count()), -1, kAnswerSpin)) {
            case LineReader::Result::Line:
                break;
            case LineReader::Result::End:
                Broken("The session has ended.");
            case LineReader::Result::Timeout:
            case LineReader::Result::Interrupted:  // not asked for
                // A late answer would be taken for the next request's.
                Broken("The session did not answer in time and has been ended.");
        }
        auto reply = ParseReplyLine(std::move(line));
        if (!reply) Broken("The session answered nonsense and has been ended.");
        return std::move(*reply);
    }

    void Close() override { ::shutdown(fd_, SHUT_RDWR); }

    void Expect() override {
        // An empty line, never inside another request's: skipped when a request is under way.
        std::unique_lock lock(mutex_, std::try_to_lock);
        if (!lock || broken_) return;
        const char nudge = '\n';
        (void)::send(fd_, &nudge, 1, MSG_NOSIGNAL | MSG_DONTWAIT);
    }

  private:
    [[noreturn]] void Broken(const char* why) {
        broken_ = true;
        Close();
        throw WorkerGone(why);
    }

    std::mutex mutex_;
    int fd_;
    LineReader in_;
    bool broken_ = false;
};

}  // namespace

WorkerReply WorkerChannel::Call(const json& request, std::chrono::milliseconds timeout) {
    return CallLine(JsonLine(request), timeout);
}

std::string JsonLine(const json& message) { return Text(message) + "\n"; }

std::string ForwardLine(std::string_view op, std::optional<int> wait, std::string_view body) {
    std::string line;
    line.reserve(body.size() + op.size() + 40);
    line += "{\"op\":";
    line += Text(json(op));
    if (wait) {
        line += ",\"wait\":";
        line += std::to_string(*wait);
    }
    line += ",\"body\":";
    const std::size_t at = line.size();
    line += body;
    std::replace(line.begin() + static_cast<std::ptrdiff_t>(at), line.end(), '\n', ' ');
    line += "}\n";
    return line;
}

json RequestOfLine(const std::string& line) {
    json message = json::parse(line, nullptr, false);
    const auto body = message.is_object() ? message.find("body") : message.end();
    if (body == message.end() || !body->is_object()) return message;
    json request = std::move(*body);
    request["op"] = std::move(message["op"]);
    if (const auto wait = message.find("wait"); wait != message.end())
        request["wait"] = std::move(*wait);
    return request;
}

std::string ReplyLine(const WorkerReply& reply) {
    std::string line = std::to_string(reply.status);
    line += ' ';
    line += reply.body;
    line += '\n';
    return line;
}

std::optional<WorkerReply> ParseReplyLine(std::string line) {
    // Three digits, a space, and an object; the object itself is the browser's to read.
    if (line.size() < 6 || line[3] != ' ' || line[4] != '{' || line.back() != '}')
        return std::nullopt;
    int status = 0;
    for (int i = 0; i < 3; ++i) {
        if (line[i] < '0' || line[i] > '9') return std::nullopt;
        status = status * 10 + (line[i] - '0');
    }
    if (status < 100) return std::nullopt;
    line.erase(0, 4);
    return WorkerReply{status, std::move(line)};
}

WorkerReply InProcessWorker::CallLine(std::string request, std::chrono::milliseconds) {
    std::lock_guard lock(mutex_);
    if (closed_) throw WorkerGone("The session has ended.");
    // Through text and back, as a process worker's request and answer would travel.
    std::string line = ReplyLine(session_.Handle(RequestOfLine(request)));
    line.pop_back();
    auto reply = ParseReplyLine(std::move(line));
    if (!reply) throw WorkerGone("The session answered nonsense and has been ended.");
    return std::move(*reply);
}

void InProcessWorker::Close() {
    session_.Display().End();
    std::lock_guard lock(mutex_);
    closed_ = true;
}

WorkerSpawner::WorkerSpawner(WorkerSetup setup) {
    int pair[2];
    if (::socketpair(AF_UNIX, SOCK_SEQPACKET, 0, pair) != 0)
        throw std::runtime_error(std::string("cannot make the spawner's socket: ") +
                                 std::strerror(errno));
    const pid_t pid = ::fork();
    if (pid < 0) {
        ::close(pair[0]);
        ::close(pair[1]);
        throw std::runtime_error(std::string("cannot start the spawner: ") + std::strerror(errno));
    }
    if (pid == 0) {
        ::close(pair[0]);
        RunSpawner(pair[1], setup);
    }
    ::close(pair[1]);
    control_ = pair[0];
    spawner_ = pid;
}

WorkerSpawner::~WorkerSpawner() {
    ::close(control_);
    // The spawner leaves at the end of its socket; reap it.
    int status = 0;
    while (::waitpid(spawner_, &status, 0) < 0 && errno == EINTR) {
    }
}

std::unique_ptr<WorkerChannel> WorkerSpawner::Start(const std::string& login) {
    std::lock_guard lock(mutex_);
    if (::send(control_, login.data(), login.size(), MSG_NOSIGNAL) < 0)
        throw std::runtime_error("the worker spawner has gone");
    std::int32_t pid = -1;
    iovec iov{&pid, sizeof pid};
    alignas(cmsghdr) char space[CMSG_SPACE(sizeof(int))] = {};
    msghdr msg{};
    msg.msg_iov = &iov;
    msg.msg_iovlen = 1;
    msg.msg_control = space;
    msg.msg_controllen = sizeof space;
    ssize_t n;
    while ((n = ::recvmsg(control_, &msg, 0)) < 0 && errno == EINTR) {
    }
    int fd = -1;
    for (cmsghdr* c = CMSG_FIRSTHDR(&msg); c; c = CMSG_NXTHDR(&msg, c))
        if (c->cmsg_level == SOL_SOCKET && c->cmsg_type == SCM_RIGHTS)
            std::memcpy(&fd, CMSG_DATA(c), sizeof fd);
    if (n != static_cast<ssize_t>(sizeof pid) || pid <= 0 || fd < 0) {
        if (fd >= 0) ::close(fd);
        throw std::runtime_error("cannot start a worker for the session");
    }
    return std::make_unique<ProcessWorker>(fd);
}

}  // namespace host::web
