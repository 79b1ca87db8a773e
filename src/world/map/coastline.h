#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/math/vector.h"

namespace portolan {

/// The land's outlines as closed rings in world (x, z), as the game reads them from "world/coast.bin",
/// and the channels cut through the land for the largest ships. Every ring keeps its land on the
/// left (outlines run anticlockwise seen from above, lake shores clockwise), so the side of the
/// nearest edge tells land from sea without a point-in-polygon count. A channel is sea everywhere
/// within its half width of its path, whatever the rings say.
///
/// The height grid knows the coast only to a cell; the land mesh asks this for the exact distance
/// to the coastline so its waterline follows the outline instead of the grid's steps.
///
/// File layout, little-endian: char[4] "PCL1", uint32 version (1), uint32 ring count, uint32 point
/// count, then per ring a uint32 point count, then all points as float32 (x, z) pairs, ring by ring;
/// then uint32 channel count, and per channel float32 half width, uint32 point count and its path's
/// float32 (x, z) pairs.
class Coastline {
public:
    struct Channel {
        std::vector<Vector2> path;
        float halfWidth = 0;
        bool operator==(const Channel&) const = default;
    };

    static constexpr std::uint32_t kVersion = 1;
    static constexpr std::size_t kHeaderSize = 16;
    /// Edges farther than this from a point are not looked at: the distance is for the shore only.
    static constexpr float kReach = 64.0f;

    bool Load(const std::string& path);
    bool LoadFromBytes(std::span<const std::uint8_t> bytes, const std::string& sourceName);
    bool Save(const std::string& path) const;
    std::vector<std::uint8_t> ToBytes() const;

    /// Replaces the rings (land on the left of each) and the channels. Repeated points are dropped,
    /// and so is a ring left with fewer than three.
    void Assign(const std::vector<std::vector<Vector2>>& rings, std::vector<Channel> channels = {});
    void Clear();

    bool IsLoaded() const { return !points_.empty(); }
    std::size_t RingCount() const { return ringStart_.empty() ? 0 : ringStart_.size() - 1; }
    std::size_t PointCount() const { return points_.size(); }

    /// Distance from p to the nearest coastline, positive on land and negative at sea; nothing
    /// when no coastline lies within kReach.
    std::optional<float> SignedDistance(Vector2 p) const;
    /// Whether p lies inside the rings (an odd number of them), channels aside.
    bool InsideRings(Vector2 p) const;
    const std::vector<Channel>& Channels() const { return channels_; }

    /// The rings turned so that land lies on their left, given which of them are lake shores.
    static std::vector<std::vector<Vector2>> LandOnTheLeft(std::vector<std::vector<Vector2>> rings,
                                                           const std::vector<bool>& isHole);

private:
    bool BuildIndex();
    std::optional<float> RingDistance(Vector2 p) const;
    /// Distance outside the nearest channel's edge (negative inside it), or nothing beyond kReach.
    std::optional<float> ChannelDistance(Vector2 p) const;
    std::uint32_t Next(std::uint32_t k) const;
    std::uint32_t Previous(std::uint32_t k) const;

    std::vector<Vector2> points_;
    std::vector<std::uint32_t> ringStart_; ///< ring r is points [ringStart_[r], ringStart_[r + 1])
    std::vector<std::uint32_t> ringOf_;    ///< the ring of each point
    // Edges (by their first point) bucketed in squares of bucket_ (at least kReach), as offsets into one list.
    float minX_ = 0, minZ_ = 0, bucket_ = kReach;
    int bucketsX_ = 0, bucketsZ_ = 0;
    std::vector<std::uint32_t> bucketStart_;
    std::vector<std::uint32_t> bucketEdges_;
    std::vector<Channel> channels_;
    std::vector<std::array<float, 4>> channelBounds_; ///< min x, min z, max x, max z, widened by the reach
};

} // namespace portolan
