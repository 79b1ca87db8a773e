#pragma once
#include <string>

namespace portolan {

/// Opens a window, builds the world map with every port's buildings at High quality and writes
/// one screenshot per port, "<outDir>/port_<Port>.png", seen from the sea above its berth. For
/// review under a virtual display: xvfb-run -a -s "-screen 0 1920x1080x24" ...
/// `onlyPort` limits the run to one port (its member name). Returns 0 when every picture was
/// written, 1 otherwise.
int RunPortFlyover(const std::string& outDir, int width, int height, const std::string& onlyPort = {});

class Host;
/// The same on a host that is already open.
int RunPortFlyover(Host& host, const std::string& outDir, const std::string& onlyPort = {});

} // namespace portolan
