#pragma once
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace portolan::testing {

/// A portolan-cloud process on a free loopback port. Its standard output and error go to files in
/// `logDir`; Start() waits for the line that names the port it took.
class CloudServerProcess {
public:
    CloudServerProcess(std::string binary, std::vector<std::string> args, std::string logDir)
        : binary_(std::move(binary)), args_(std::move(args)), logDir_(std::move(logDir)) {}
    ~CloudServerProcess() { Stop(SIGKILL); }
    CloudServerProcess(const CloudServerProcess&) = delete;
    CloudServerProcess& operator=(const CloudServerProcess&) = delete;

    /// Starts the server with "--listen 127.0.0.1:0" added; false when it exits or stays silent.
    bool Start() {
        ++starts_;
        const std::string out = StdoutPath(), err = StderrPath();
        ::unlink(out.c_str()); // an earlier server's port line must not be read for this one's
        std::vector<std::string> all = {binary_};
        all.insert(all.end(), args_.begin(), args_.end());
        all.push_back("--listen");
        all.push_back("127.0.0.1:0");
        // Only async-signal-safe calls between fork and exec: everything is prepared here.
        std::vector<char*> argv;
        for (auto& a : all)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        pid_ = ::fork();
        if (pid_ == 0) {
            int o = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            int e = ::open(err.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
            ::dup2(o, 1);
            ::dup2(e, 2);
            ::execv(argv[0], argv.data());
            ::_exit(127);
        }
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::chrono::steady_clock::now() < deadline) {
            std::string text = Read(out);
            size_t at = text.find("listening on ");
            size_t colon = at == std::string::npos ? at : text.find(':', text.find("//", at) + 2);
            size_t end = colon == std::string::npos ? colon : text.find(' ', colon);
            if (end != std::string::npos) {
                port_ = std::stoi(text.substr(colon + 1, end - colon - 1));
                return true;
            }
            int status = 0;
            if (::waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = -1;
                exitStatus_ = status;
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }

    /// Sends `signal` and waits for the process; returns its wait status (or -1 when none ran).
    int Stop(int signal = SIGTERM) {
        if (pid_ <= 0) return exitStatus_;
        ::kill(pid_, signal);
        int status = 0;
        ::waitpid(pid_, &status, 0);
        pid_ = -1;
        exitStatus_ = status;
        return status;
    }

    int port() const { return port_; }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_); }
    /// Everything the server wrote to standard error over all its starts.
    std::string Log() const { return Read(StderrPath()); }

    static std::string Read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

private:
    std::string StdoutPath() const { return logDir_ + "/cloud-out.txt"; }
    std::string StderrPath() const { return logDir_ + "/cloud-err.txt"; }

    std::string binary_;
    std::vector<std::string> args_;
    std::string logDir_;
    pid_t pid_ = -1;
    int port_ = 0;
    int starts_ = 0;
    int exitStatus_ = -1;
};

} // namespace portolan::testing
