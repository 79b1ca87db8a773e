// portolan_weather_shots OUTDIR: the sailing scene at dawn, noon, dusk and night, at sea and in
// port, clear and in heavy rain, at High and Low quality, through the exterior camera.
// Under Xvfb: xvfb-run -a -s "-screen 0 1280x720x24" portolan_weather_shots /tmp/weather
#include <cstdio>
#include <string>

#include "drivers/weather_shots.h"
#include "platform/host/host.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s OUTDIR [FILE_NAME_PART]\n", argv[0]);
        return 2;
    }
    portolan::HostOptions options;
    options.title = "Portolan weather";
    options.vsync = false;
    options.resizable = false;
    options.audio = false;
    std::string error;
    auto host = portolan::Host::CreateDesktop(options, &error);
    if (!host) {
        std::fprintf(stderr, "weather shots: %s\n", error.c_str());
        return 1;
    }
    std::vector<portolan::WeatherShot> shots;
    for (const portolan::WeatherShot& shot : portolan::DefaultWeatherShots())
        if (argc < 3 || shot.FileName().find(argv[2]) != std::string::npos) shots.push_back(shot);
    return portolan::RunWeatherShots(*host, argv[1], shots);
}
