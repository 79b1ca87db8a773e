// portolan-port-flyover: writes one screenshot per port for review.
//
//   xvfb-run -a -s "-screen 0 1920x1080x24" portolan-port-flyover [--out DIR] [--size WxH] [--port NAME]
#include <cstdio>
#include <string>

#include "drivers/port_flyover.h"

int main(int argc, char** argv) {
    std::string out = "port_flyover";
    std::string port;
    int width = 1600, height = 900;
    for (int k = 1; k < argc; ++k) {
        const std::string arg = argv[k];
        if (arg == "--out" && k + 1 < argc)
            out = argv[++k];
        else if (arg == "--port" && k + 1 < argc)
            port = argv[++k];
        else if (arg == "--size" && k + 1 < argc) {
            if (std::sscanf(argv[++k], "%dx%d", &width, &height) != 2) return 2;
        } else {
            std::fprintf(stderr, "usage: portolan-port-flyover [--out DIR] [--size WxH] [--port NAME]\n");
            return 2;
        }
    }
    return portolan::RunPortFlyover(out, width, height, port);
}
