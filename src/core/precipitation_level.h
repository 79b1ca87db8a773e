#pragma once

namespace portolan {

/// How hard it rains inside a cloud volume; the number is what the weather stores.
enum class PrecipitationLevel { Light = 0, Medium = 1, Heavy = 2 };

} // namespace portolan
