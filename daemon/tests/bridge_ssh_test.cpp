// `pivrad bridge` reached over ssh exactly as the app reaches a server: a real sshd on 127.0.0.1
// with a generated host key, an authorized client key and a known-hosts file, and the system's
// ssh client running the app's remote command.
//
// The remote user is the test's own user (root under CI), whose real home must stay untouched:
// the server's `SetEnv` gives the session a HOME (and state folders) inside the temporary folder,
// so the `$HOME/.local/bin` of the remote command is the test's, holding a `pivrad` link to the
// built binary. Outside CI the test is skipped when sshd cannot be started; under CI=true it fails.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "host/daemon_start.hpp"
#include "support/daemon_harness.hpp"
#include "support/piped_process.hpp"
#include "support/started_daemon.hpp"

namespace pivrad::testing {
namespace {

namespace fs = std::filesystem;

const char* const sshd_program = "/usr/sbin/sshd";
const char* const ssh_program = "/usr/bin/ssh";
const char* const keygen_program = "/usr/bin/ssh-keygen";
const std::string remote_command =
    R"(sh -c 'PATH="$HOME/.local/bin:$HOME/.cargo/bin:$PATH" exec pivrad bridge')";
const std::vector<std::string> tool_env = {"PATH=/usr/bin:/bin", "LANG=C.UTF-8"};

bool under_ci() {
    const char* ci = std::getenv("CI");
    return ci != nullptr && std::string(ci) == "true";
}

// A port that was free a moment ago; sshd reports it if someone took it since.
int free_port() {
    UniqueFd fd(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof addr;
    if (::bind(fd.get(), reinterpret_cast<sockaddr*>(&addr), size) != 0 ||
        ::getsockname(fd.get(), reinterpret_cast<sockaddr*>(&addr), &size) != 0)
        return -1;
    return ntohs(addr.sin_port);
}

bool port_answers(int port) {
    UniqueFd fd(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return ::connect(fd.get(), reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
}

std::string generate_key(const fs::path& path) {
    PipedProcess keygen({keygen_program, "-q", "-t", "ed25519", "-N", "", "-f", path.string()},
                        tool_env);
    keygen.close_stdin();
    if (keygen.wait_exit() != 0)
        return "ssh-keygen failed: " + keygen.err();
    return "";
}

// The public key file's "type base64" part, as a known-hosts line wants it.
std::string key_of(const fs::path& public_key) {
    std::string text = read_file(public_key);
    return text.substr(0, text.find(' ', text.find(' ') + 1));
}

// sshd and everything it needs, in one temporary folder.
class TestServer {
  public:
    // An empty text when sshd listens; else why it could not start.
    std::string start() {
        if (!fs::exists(sshd_program))
            return std::string(sshd_program) + " is not installed";
        std::error_code ec;
        // sshd refuses to start without its privilege-separation folder.
        fs::create_directories("/run/sshd", ec);
        for (const char* key : {"host_key", "client_key"}) {
            if (std::string failed = generate_key(root() / key); !failed.empty())
                return failed;
        }
        fs::copy_file(root() / "client_key.pub", root() / "authorized_keys");
        // Another process (another test run on this machine) may take the port between our look
        // and sshd's bind: sshd then ends, and another port is tried.
        std::string failure;
        for (int attempt = 0; attempt < 5; ++attempt) {
            port_ = free_port();
            write_file(root() / "sshd_config", sshd_config());
            write_file(root() / "known_hosts", "[127.0.0.1]:" + std::to_string(port_) + " " +
                                                   key_of(root() / "host_key.pub") + "\n");
            write_file(root() / "ssh_config", ssh_config());
            sshd_.emplace(std::vector<std::string>{sshd_program, "-D", "-e", "-f",
                                                   (root() / "sshd_config").string()},
                          tool_env);
            bool up =
                eventually([&] { return port_answers(port_) || sshd_->wait_exit(0ms) != -1; });
            if (up && sshd_->wait_exit(0ms) == -1)
                return "";
            failure = "sshd did not start: " + sshd_->err();
        }
        return failure;
    }

    fs::path root() const { return dir_.path(); }
    fs::path remote_home() const { return root() / "remote-home"; }
    std::string remote_socket() const {
        return (root() / "run" / "pivra" / "pivrad.sock").string();
    }

    // The app's command line for a server, with our config for the alias.
    std::vector<std::string> bridge_command() const {
        return {ssh_program,
                "-F",
                (root() / "ssh_config").string(),
                "-T",
                "-o",
                "BatchMode=yes",
                "-o",
                "ConnectTimeout=15",
                "-o",
                "ServerAliveInterval=15",
                "-o",
                "ServerAliveCountMax=3",
                "pivra-test",
                remote_command};
    }

  private:
    std::string sshd_config() const {
        const std::string r = root().string();
        return "ListenAddress 127.0.0.1\nPort " + std::to_string(port_) + "\nHostKey " + r +
               "/host_key\nAuthorizedKeysFile " + r +
               "/authorized_keys\nStrictModes no\nUsePAM no\nPidFile none\n"
               "PasswordAuthentication no\nKbdInteractiveAuthentication no\n"
               "PermitRootLogin prohibit-password\n"
               "SetEnv HOME=" +
               remote_home().string() + " XDG_RUNTIME_DIR=" + r + "/run " + linger_folder_override +
               "=" + r + "/linger\n";
    }

    std::string ssh_config() const {
        const std::string r = root().string();
        return "Host pivra-test\n  HostName 127.0.0.1\n  Port " + std::to_string(port_) +
               "\n  User " + user_name() + "\n  IdentityFile " + r +
               "/client_key\n  IdentitiesOnly yes\n  UserKnownHostsFile " + r +
               "/known_hosts\n  GlobalKnownHostsFile /dev/null\n  StrictHostKeyChecking yes\n";
    }

    TempDir dir_;
    int port_ = -1;
    std::optional<PipedProcess> sshd_;
};

TEST(BridgeOverSsh, TheAppsSshCommandLineReachesAndStartsTheServersDaemon) {
    TestServer server;
    if (std::string failed = server.start(); !failed.empty()) {
        if (under_ci())
            FAIL() << "sshd must run under CI: " << failed;
        GTEST_SKIP() << "sshd could not be started, so the bridge over ssh is not tested: "
                     << failed;
    }
    fs::create_directories(server.remote_home() / ".local" / "bin");
    fs::create_symlink(PIVRAD_BIN, server.remote_home() / ".local" / "bin" / "pivrad");
    fs::create_directories(server.root() / "run");
    fs::permissions(server.root() / "run", fs::perms::owner_all);

    PipedProcess ssh(server.bridge_command(),
                     {"PATH=/usr/bin:/bin", "HOME=" + (server.root() / "client-home").string()});
    ssh.write(R"({"id":1,"method":"daemon.info"})"
              "\n");
    std::optional<std::string> line = ssh.read_line(30s);
    ASSERT_TRUE(line) << ssh.err();
    Json info = Json::parse(*line);
    EXPECT_EQ(info["result"]["version"], "1.4.1+14");

    Json create = {{"id", 2},
                   {"method", "session.create"},
                   {"params", {{"cwd", server.remote_home().string()}, {"command", "cat"}}}};
    ssh.write(create.dump() + "\n" + R"({"id":3,"method":"session.list"})" + "\n");
    line = ssh.read_reply();
    ASSERT_TRUE(line) << ssh.err();
    const std::string id = Json::parse(*line)["result"]["id"];
    line = ssh.read_reply();
    ASSERT_TRUE(line) << ssh.err();
    Json listed = Json::parse(*line);
    ASSERT_EQ(listed["result"].size(), 1u) << *line;
    EXPECT_EQ(listed["result"][0]["id"], id);

    ssh.close_stdin();
    ASSERT_TRUE(ssh.read_to_end());
    EXPECT_EQ(ssh.wait_exit(), 0) << ssh.err();
    EXPECT_EQ(stop_daemon_on(server.remote_socket()), info["result"]["pid"].get<pid_t>());
}

}  // namespace
}  // namespace pivrad::testing
