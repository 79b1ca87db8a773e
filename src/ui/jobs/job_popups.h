#pragma once
#include "platform/math/color.h"

namespace portolan {

/// The dark ink of the job popups' texts on their light cards.
inline constexpr Color kJobPopupInk(0.12f, 0.14f, 0.2f, 1);

/// Registers the templates of the job board, docking choice, result and finances popups.
void RegisterJobPopupTemplates();

} // namespace portolan
