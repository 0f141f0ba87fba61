// lirane-mock-llm: the mock model server on its own, for trying platforms by hand and for
// the request benchmark. Listens on 127.0.0.1 only.
#include "MockModelServer.h"

#include <cstdlib>
#include <iostream>
#include <string>

int main(int argc, char** argv) {
    lirane::test::MockModelServerOptions options;
    options.keep_alive_seconds = 30; // clients of a long run keep their connections
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if ((argument == "--port" || argument == "--threads") && i + 1 < argc) {
            char* end = nullptr;
            const long value = std::strtol(argv[++i], &end, 10);
            if (*end != '\0' || value < 0 || value > 65535) {
                std::cerr << "lirane-mock-llm: " << argument << " needs a number\n";
                return 64;
            }
            (argument == "--port" ? options.port : options.threads) = static_cast<int>(value);
        } else if (argument == "--record-chat-bodies" && i + 1 < argc) {
            options.chat_bodies_file = argv[++i];
        } else {
            std::cerr << "Usage: lirane-mock-llm [--port N] [--threads N] "
                         "[--record-chat-bodies FILE]\n";
            return argument == "--help" || argument == "-h" ? 0 : 64;
        }
    }
    try {
        lirane::test::MockModelServer server(options);
        std::cout << "listening on " << server.url() << std::endl;
        server.wait();
    } catch (const std::exception& e) {
        std::cerr << "lirane-mock-llm: " << e.what() << '\n';
        return 1;
    }
    return 0;
}
