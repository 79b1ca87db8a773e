#include "platform/core/application.h"
#include "platform/host/host.h"
#include "platform/input/input.h"
#include "platform/input/scripted_input.h"
#include "platform/render/renderer.h"
#include "platform/ui/ui_system.h"

namespace portolan {

std::unique_ptr<Host> Host::CreateHeadless(const HostOptions& options) {
    std::unique_ptr<Host> host(new Host());
    Application::SetHasDisplay(false);
    // The null renderer walks the same scene as the windowed one (particles, culling) and draws nothing.
    if (options.renderer) host->renderer_ = Renderer::CreateHeadless(options.width, options.height);
    auto input = std::make_unique<ScriptedInput>();
    host->scripted_ = input.get();
    host->input_ = std::move(input);
    Input::SetScreenSize(options.width, options.height);
    host->Attach(options);
    if (host->ui_) host->ui_->SetScreenSize(options.width, options.height);
    return host;
}

} // namespace portolan
