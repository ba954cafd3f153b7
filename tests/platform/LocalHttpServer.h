/*
 * Serves fixed HTTP answers to tests from a background thread on a loopback port the kernel picks.
 * The constructor binds and listens, reads the chosen port back, and only then starts serve().
 * serve() handles one connection at a time: it reads up to the blank line that ends the headers,
 * takes the path from the request line and looks it up in the table. It writes status,
 * Content-Length, any extra headers and the body, then closes the connection. The destructor
 * raises m_stop, joins the thread and only then closes the listening socket that serve() polls.
 */
#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <string>
#include <thread>
#include <utility>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace zarnic::testing {

// A tiny HTTP/1.0 server on 127.0.0.1 on a thread: answers each path from a table, every
// other path with 404, and closes the connection after each answer.
class LocalHttpServer
{
public:
    struct Answer
    {
        int status = 200;
        std::string body;
        // Inserted verbatim between Content-Length and the blank line, so each header here must
        // end in "\r\n".
        std::string extraHeaders;
    };

    explicit LocalHttpServer(std::map<std::string, Answer> table) : m_table(std::move(table))
    {
        m_listen = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        // Zeroing leaves sin_port at 0, so bind picks a free port; getsockname below reads it back
        // into m_port.
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(m_listen, reinterpret_cast<sockaddr *>(&addr), sizeof addr);
        ::listen(m_listen, 8);
        socklen_t len = sizeof addr;
        ::getsockname(m_listen, reinterpret_cast<sockaddr *>(&addr), &len);
        m_port = ntohs(addr.sin_port);
        // Started last, after m_listen and m_port are set, since the thread reads m_listen at
        // once.
        m_thread = std::thread([this] { serve(); });
    }
    ~LocalHttpServer()
    {
        // serve() checks the flag between polls, so join returns within about one 50 ms poll
        // timeout plus any answer being written.
        m_stop = true;
        m_thread.join();
        ::close(m_listen);
    }
    LocalHttpServer(const LocalHttpServer &) = delete;
    LocalHttpServer &operator=(const LocalHttpServer &) = delete;

    std::string url(const std::string &path) const
    {
        return "http://127.0.0.1:" + std::to_string(m_port) + path;
    }

    // A port on which nobody listens.
    static int closedPort()
    {
        // Binds to port 0 to learn a free port, then closes without listen(), so the port it
        // returns has no listener.
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr);
        socklen_t len = sizeof addr;
        ::getsockname(fd, reinterpret_cast<sockaddr *>(&addr), &len);
        ::close(fd);
        return ntohs(addr.sin_port);
    }

private:
    void serve()
    {
        while (!m_stop) {
            pollfd p{m_listen, POLLIN, 0};
            // The 50 ms timeout lets the loop notice m_stop even when no client connects.
            if (::poll(&p, 1, 50) <= 0)
                continue;
            const int client = ::accept4(m_listen, nullptr, nullptr, SOCK_CLOEXEC);
            if (client < 0)
                continue;
            std::string request;
            char buffer[1024];
            // Stops at the end of the headers, or early on EOF or error with a partial request;
            // any request body is left unread.
            while (request.find("\r\n\r\n") == std::string::npos) {
                const ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
                if (n <= 0)
                    break;
                request.append(buffer, static_cast<size_t>(n));
            }
            // For "GET /a HTTP/1.0" start is 4 and the next space is at 6, so path is "/a"; a
            // query string stays in the path, so "/a?x=1" needs its own table key.
            const size_t start = request.find(' ') + 1;
            const std::string path = request.substr(start, request.find(' ', start) - start);
            const auto it = m_table.find(path);
            const Answer answer = it != m_table.end() ? it->second : Answer{404, "not here", ""};
            // The reason phrase is always "X", so clients must judge by the status number alone.
            const std::string response =
                "HTTP/1.0 " + std::to_string(answer.status) +
                " X\r\nContent-Length: " + std::to_string(answer.body.size()) + "\r\n" +
                answer.extraHeaders + "\r\n" + answer.body;
            ::send(client, response.data(), response.size(), MSG_NOSIGNAL);
            ::close(client);
        }
    }

    std::map<std::string, Answer> m_table;
    int m_listen = -1;
    int m_port = 0;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

} // namespace zarnic::testing
