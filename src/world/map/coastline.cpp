/*
 * Turns closed shore rings and cut channels into a bucketed edge index, then answers how far a
 * point lies from the shore and on which side. File bytes are checked into temporary lists by
 * LoadFromBytes before Assign copies them into the members; Assign drops unusable rings, works out
 * the channel bounds and has BuildIndex sort the edges into buckets. An edge is named by the index
 * of its first point, and Next gives its other end within the same ring. Queries only read this
 * state, so SignedDistance gives nothing until Assign has succeeded. A load that fails at any step
 * leaves the object empty.
 */
#include "world/map/coastline.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>

#include "platform/core/files.h"
#include "platform/core/log.h"

namespace portolan {
namespace {

// Exactly four bytes with no terminator, so ToBytes can copy the whole array and LoadFromBytes can
// compare it with memcmp.
constexpr char kCoastMagic[4] = {'P', 'C', 'L', '1'};
// Far more points than any coastline we ship; refuse bigger counts before allocating.
constexpr std::uint32_t kMaxCoastPoints = 1u << 22;
// Coordinates beyond this are not world positions.
constexpr float kMaxCoastCoordinate = 1.0e6f;
// Every query looks at every channel near it, so they stay few and short.
constexpr std::uint32_t kMaxCoastChannels = 16;
// Checked on loading: at both limits a query walks at most 16 * 255 = 4080 path segments.
constexpr std::uint32_t kMaxCoastChannelPoints = 256;
// The edge index: at most this many buckets a side, and this many edge entries in all.
constexpr int kMaxCoastBucketSide = 1024;
// At four bytes an entry this caps the edge list at 64 MiB.
constexpr std::size_t kMaxCoastBucketEntries = std::size_t(1) << 24;

// Built byte by byte, so neither the alignment of p nor the byte order of the machine matters. The
// caller must have checked that four bytes remain.
std::uint32_t CoastReadU32(const std::uint8_t* p) {
    return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) | (std::uint32_t(p[3]) << 24);
}

// The inverse of CoastReadU32, lowest byte first: 258 becomes 02 01 00 00.
void CoastWriteU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int k = 0; k < 4; ++k)
        out.push_back(static_cast<std::uint8_t>(v >> (8 * k)));
}

// Positive when b points to the left of a, which RingDistance reads as the land side of an edge.
float Cross(Vector2 a, Vector2 b) {
    return a.x * b.y - a.y * b.x;
}

// Twice the signed area: positive when the ring runs anticlockwise (x east, z north).
double SignedArea(const std::vector<Vector2>& ring) {
    // Summed in doubles, because the products of large coordinates nearly cancel. The unit square
    // (0,0), (1,0), (1,1), (0,1) gives 2.
    double sum = 0;
    for (std::size_t k = 0; k < ring.size(); ++k) {
        Vector2 a = ring[k], b = ring[(k + 1) % ring.size()];
        sum += double(a.x) * b.y - double(b.x) * a.y;
    }
    return sum;
}

} // namespace

bool Coastline::Load(const std::string& path) {
    // Twelve bytes a point covers its 8 bytes of coordinates and 4 for a ring size. Rings need
    // three points each, so at the full point count the slack easily holds the channels.
    constexpr std::size_t kMaxBytes = kHeaderSize + std::size_t(kMaxCoastPoints) * 12;
    const std::optional<std::string> bytes = Files::ReadContent(path, kMaxBytes, "Coastline");
    if (!bytes) {
        Log::Warning("Coastline: the shore follows the height grid alone");
        Clear();
        return false;
    }
    // The bytes view points into the string read above, which outlives the call; LoadFromBytes
    // keeps no reference to it.
    return LoadFromBytes(std::span(reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size()), path);
}

// Reads the sections in file order and checks each count against the bytes left before using it.
// The members are filled only by Assign at the end, once the whole input has passed.
bool Coastline::LoadFromBytes(std::span<const std::uint8_t> bytes, const std::string& sourceName) {
    Clear();
    auto fail = [&](const std::string& why) {
        Log::Warning("Coastline: " + sourceName + ": " + why + "; the shore follows the height grid alone");
        Clear();
        return false;
    };
    if (bytes.size() < kHeaderSize) return fail("file is shorter than its header");
    const std::uint8_t* p = bytes.data();
    if (std::memcmp(p, kCoastMagic, 4) != 0) return fail("not a coastline (bad magic)");
    if (CoastReadU32(p + 4) != kVersion) return fail("unsupported version " + std::to_string(CoastReadU32(p + 4)));
    const std::uint32_t rings = CoastReadU32(p + 8), points = CoastReadU32(p + 12);
    // The cap on points, with rings no more numerous than points, keeps the allocations below and
    // the size sum on the next line small.
    if (rings == 0 || points > kMaxCoastPoints || rings > points)
        return fail("bad counts: " + std::to_string(rings) + " rings, " + std::to_string(points) + " points");
    const std::size_t ringsEnd = kHeaderSize + std::size_t(rings) * 4 + std::size_t(points) * 8;
    // The extra 4 bytes are the channel count, which must be present even when it is zero.
    if (bytes.size() < ringsEnd + 4)
        return fail("size " + std::to_string(bytes.size()) + " bytes, shorter than its " + std::to_string(rings) +
                    " rings");

    std::vector<std::vector<Vector2>> read(rings);
    const std::uint8_t* sizes = p + kHeaderSize;
    const std::uint8_t* coords = sizes + std::size_t(rings) * 4;
    // Reads one pair and tells whether it is usable. NaN and infinity are refused here, since they
    // would spoil the bounds and the bucket numbers in BuildIndex.
    auto point = [&](const std::uint8_t* at, Vector2& v) {
        v = {std::bit_cast<float>(CoastReadU32(at)), std::bit_cast<float>(CoastReadU32(at + 4))};
        return std::isfinite(v.x) && std::isfinite(v.y) && std::fabs(v.x) <= kMaxCoastCoordinate &&
               std::fabs(v.y) <= kMaxCoastCoordinate;
    };
    std::size_t total = 0;
    for (std::uint32_t r = 0; r < rings; ++r) {
        const std::uint32_t n = CoastReadU32(sizes + 4 * r);
        // total never exceeds points, so the subtraction cannot wrap, and refusing a larger n
        // keeps the coordinate reads inside the range already measured.
        if (n < 3 || n > points - total) return fail("ring " + std::to_string(r) + " has a bad point count");
        read[r].resize(n);
        for (std::uint32_t k = 0; k < n; ++k, ++total)
            if (!point(coords + 8 * total, read[r][k]))
                return fail("point " + std::to_string(total) + " is not a world position");
    }
    // Leftover points would mean that the ring sizes and the header disagree.
    if (total != points)
        return fail("the rings hold " + std::to_string(total) + " of " + std::to_string(points) + " points");

    std::size_t at = ringsEnd;
    const std::uint32_t channelCount = CoastReadU32(p + at);
    at += 4;
    if (channelCount > kMaxCoastChannels) return fail(std::to_string(channelCount) + " channels");
    std::vector<Channel> channels(channelCount);
    for (Channel& channel : channels) {
        // at never passes the end of the bytes, so this unsigned difference cannot wrap.
        if (bytes.size() - at < 8) return fail("a channel runs past the end of the file");
        channel.halfWidth = std::bit_cast<float>(CoastReadU32(p + at));
        const std::uint32_t n = CoastReadU32(p + at + 4);
        at += 8;
        // The width test is written as a negated range so that NaN fails it too. Dividing the
        // bytes left by 8, rather than multiplying n, avoids any overflow.
        if (!(channel.halfWidth > 0.0f && channel.halfWidth < kMaxCoastCoordinate) || n < 2 ||
            n > kMaxCoastChannelPoints || (bytes.size() - at) / 8 < n)
            return fail("a channel has a bad width or path");
        channel.path.resize(n);
        for (std::uint32_t k = 0; k < n; ++k, at += 8)
            if (!point(p + at, channel.path[k])) return fail("a channel's path is not a world position");
    }
    // Trailing bytes are refused as well: the sections must account for the file exactly.
    if (at != bytes.size())
        return fail("size " + std::to_string(bytes.size()) + " bytes, expected " + std::to_string(at));
    Assign(read, std::move(channels));
    // Assign may still end up empty, when each ring collapses below three distinct points or the
    // edge index would be too large.
    if (!IsLoaded()) return fail("no usable ring");
    return true;
}

// Writes the layout that LoadFromBytes reads. The points are those Assign kept, so a file with
// repeated points comes back shorter than it was read.
std::vector<std::uint8_t> Coastline::ToBytes() const {
    std::vector<std::uint8_t> out(kCoastMagic, kCoastMagic + 4);
    CoastWriteU32(out, kVersion);
    CoastWriteU32(out, std::uint32_t(RingCount()));
    CoastWriteU32(out, std::uint32_t(points_.size()));
    for (std::size_t r = 0; r < RingCount(); ++r)
        CoastWriteU32(out, ringStart_[r + 1] - ringStart_[r]);
    auto point = [&](Vector2 v) {
        CoastWriteU32(out, std::bit_cast<std::uint32_t>(v.x));
        CoastWriteU32(out, std::bit_cast<std::uint32_t>(v.y));
    };
    for (const Vector2& v : points_)
        point(v);
    CoastWriteU32(out, std::uint32_t(channels_.size()));
    for (const Channel& channel : channels_) {
        CoastWriteU32(out, std::bit_cast<std::uint32_t>(channel.halfWidth));
        CoastWriteU32(out, std::uint32_t(channel.path.size()));
        for (const Vector2& v : channel.path)
            point(v);
    }
    return out;
}

bool Coastline::Save(const std::string& path) const {
    const std::vector<std::uint8_t> bytes = ToBytes();
    std::string error;
    if (!Files::WriteAtomic(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
                            &error)) {
        Log::Error("Coastline: cannot write " + path + ": " + error);
        return false;
    }
    return true;
}

// Rebuilds everything from scratch, so the parallel arrays always match. Ring direction is taken
// as given; callers with unsorted rings turn them with LandOnTheLeft first.
void Coastline::Assign(const std::vector<std::vector<Vector2>>& rings, std::vector<Channel> channels) {
    Clear();
    // The leading 0 lets ring r end where ring r + 1 starts, with no special case for the first or
    // last ring.
    ringStart_.push_back(0);
    for (const auto& ring : rings) {
        // Comparing only from start onwards keeps a ring's first point even when it equals the
        // last point of the ring before.
        const std::size_t start = points_.size();
        for (const Vector2& v : ring)
            if (points_.size() == start || !(v == points_.back())) points_.push_back(v);
        // A closed ring repeats its first point at the end.
        while (points_.size() > start + 1 && points_.back() == points_[start])
            points_.pop_back();
        // Undoing the append is enough here, as ringStart_ and ringOf_ have not been touched for
        // this ring yet.
        if (points_.size() - start < 3) {
            points_.resize(start);
            continue;
        }
        ringStart_.push_back(std::uint32_t(points_.size()));
        // resize gives the new ring number only to the points just added. After the first ring
        // ringStart_ holds two entries, so its points get 2 - 2 = 0.
        ringOf_.resize(points_.size(), std::uint32_t(ringStart_.size() - 2));
    }
    // Without a ring the channels are dropped too, since they only cut into land that rings
    // describe.
    if (points_.empty()) {
        Clear();
        return;
    }
    std::erase_if(channels, [](const Channel& c) { return c.path.size() < 2 || !(c.halfWidth > 0.0f); });
    channels_ = std::move(channels);
    for (const Channel& c : channels_) {
        // Widened by the half width and the reach, so a point outside the box is too far from the
        // channel's edge to matter. The boxes stay in the order of channels_, which
        // ChannelDistance relies on.
        const float margin = c.halfWidth + kReach;
        std::array<float, 4> b = {c.path[0].x, c.path[0].y, c.path[0].x, c.path[0].y};
        for (const Vector2& v : c.path)
            b = {std::min(b[0], v.x), std::min(b[1], v.y), std::max(b[2], v.x), std::max(b[3], v.y)};
        channelBounds_.push_back({b[0] - margin, b[1] - margin, b[2] + margin, b[3] + margin});
    }
    if (!BuildIndex()) {
        Log::Warning("Coastline: its edges are too long to index; the shore follows the height grid alone");
        Clear();
    }
}

// The grid origin and bucket size may keep old values: queries test IsLoaded first, and BuildIndex
// sets them anew.
void Coastline::Clear() {
    points_.clear();
    ringStart_.clear();
    ringOf_.clear();
    bucketStart_.clear();
    bucketEdges_.clear();
    bucketsX_ = bucketsZ_ = 0;
    channels_.clear();
    channelBounds_.clear();
}

// Wraps inside the ring: for a ring holding points 4 to 6, the point after 6 is 4.
std::uint32_t Coastline::Next(std::uint32_t k) const {
    const std::uint32_t r = ringOf_[k];
    return k + 1 < ringStart_[r + 1] ? k + 1 : ringStart_[r];
}

// The mirror of Next: for points 4 to 6, the point before 4 is 6.
std::uint32_t Coastline::Previous(std::uint32_t k) const {
    const std::uint32_t r = ringOf_[k];
    return k > ringStart_[r] ? k - 1 : ringStart_[r + 1] - 1;
}

// Needs at least one point. Returns false when the edges would fill too many buckets, and Assign
// then clears the half-built state.
bool Coastline::BuildIndex() {
    float maxX = points_[0].x, maxZ = points_[0].y;
    minX_ = points_[0].x;
    minZ_ = points_[0].y;
    for (const Vector2& v : points_) {
        minX_ = std::min(minX_, v.x), minZ_ = std::min(minZ_, v.y);
        maxX = std::max(maxX, v.x), maxZ = std::max(maxZ, v.y);
    }
    // Buckets no smaller than the reach, so the 3 x 3 round a point hold every edge within it, and
    // no more than kMaxCoastBucketSide a side however far apart the points lie.
    bucket_ = std::max(
        {kReach, (maxX - minX_) / float(kMaxCoastBucketSide - 1), (maxZ - minZ_) / float(kMaxCoastBucketSide - 1)});
    // A span of 640 gives buckets of 64 and 11 columns; a span of 102300 gives buckets of 100 and
    // 1024 columns.
    bucketsX_ = int((maxX - minX_) / bucket_) + 1;
    bucketsZ_ = int((maxZ - minZ_) / bucket_) + 1;
    // Covers the edge's whole bounding box, which may include buckets the edge itself misses. That
    // costs time but never loses an edge.
    auto bucketRange = [&](std::uint32_t k, int& i0, int& i1, int& j0, int& j1) {
        Vector2 a = points_[k], b = points_[Next(k)];
        i0 = int((std::min(a.x, b.x) - minX_) / bucket_),
        i1 = std::min(bucketsX_ - 1, int((std::max(a.x, b.x) - minX_) / bucket_));
        j0 = int((std::min(a.y, b.y) - minZ_) / bucket_),
        j1 = std::min(bucketsZ_ - 1, int((std::max(a.y, b.y) - minZ_) / bucket_));
    };
    // Long edges sit in many buckets; a file whose edges would fill too many is refused.
    std::size_t entries = 0;
    for (std::uint32_t k = 0; k < points_.size(); ++k) {
        int i0, i1, j0, j1;
        bucketRange(k, i0, i1, j0, j1);
        entries += std::size_t(i1 - i0 + 1) * std::size_t(j1 - j0 + 1);
    }
    if (entries > kMaxCoastBucketEntries) return false;
    // Two passes over the edges: count per bucket, then fill.
    std::vector<std::uint32_t> counts(std::size_t(bucketsX_) * bucketsZ_ + 1, 0);
    for (std::uint32_t k = 0; k < points_.size(); ++k) {
        int i0, i1, j0, j1;
        bucketRange(k, i0, i1, j0, j1);
        for (int j = j0; j <= j1; ++j)
            for (int i = i0; i <= i1; ++i)
                ++counts[std::size_t(j) * bucketsX_ + i + 1];
    }
    // Counts were stored one place up, so the running sum turns them into start offsets: 2, 0 and
    // 3 edges become 0, 2, 2, 5.
    for (std::size_t b = 1; b < counts.size(); ++b)
        counts[b] += counts[b - 1];
    // bucketStart_ keeps the offsets while counts goes on as the write cursors of the second pass.
    bucketStart_ = counts;
    bucketEdges_.assign(bucketStart_.back(), 0);
    for (std::uint32_t k = 0; k < points_.size(); ++k) {
        int i0, i1, j0, j1;
        bucketRange(k, i0, i1, j0, j1);
        for (int j = j0; j <= j1; ++j)
            for (int i = i0; i <= i1; ++i)
                bucketEdges_[counts[std::size_t(j) * bucketsX_ + i]++] = k;
    }
    return true;
}

std::optional<float> Coastline::SignedDistance(Vector2 p) const {
    if (!IsLoaded()) return std::nullopt;
    const std::optional<float> ring = RingDistance(p);
    const std::optional<float> channel = ChannelDistance(p);
    if (!channel) return ring;
    // Land is inside the rings and outside every channel. Far from the rings only their side matters.
    const float rings = ring ? *ring : (InsideRings(p) ? kReach : -kReach);
    // The smaller value wins because a channel overrides land: 40 inland but 10 inside a channel
    // gives -10, and 5 beyond the channel's edge gives 5.
    const float d = std::min(rings, *channel);
    if (std::fabs(d) >= kReach) return std::nullopt;
    return d;
}

// Takes the smallest distance over all nearby segments, so overlapping segments and channels act
// as one stretch of water. At 30 from a path with half width 50 the result is -20.
std::optional<float> Coastline::ChannelDistance(Vector2 p) const {
    std::optional<float> best;
    for (std::size_t c = 0; c < channels_.size(); ++c) {
        const std::array<float, 4>& b = channelBounds_[c];
        if (p.x < b[0] || p.y < b[1] || p.x > b[2] || p.y > b[3]) continue;
        const Channel& channel = channels_[c];
        for (std::size_t k = 0; k + 1 < channel.path.size(); ++k) {
            const Vector2 a = channel.path[k], ab = channel.path[k + 1] - a;
            const float lengthSq = ab.SqrMagnitude();
            // Clamping t to the segment rounds off the ends of the path. A segment of no length
            // counts as its single point.
            const float t = lengthSq > 0 ? std::clamp(Vector2::Dot(p - a, ab) / lengthSq, 0.0f, 1.0f) : 0.0f;
            const float d = Vector2::Distance(p, a + ab * t) - channel.halfWidth;
            if (d < kReach && (!best || d < *best)) best = d;
        }
    }
    return best;
}

// Counts crossings with the even-odd rule, so ring direction plays no part. Only one row of
// buckets is needed, as an edge crossing the height of p is listed in that row.
bool Coastline::InsideRings(Vector2 p) const {
    if (!IsLoaded()) return false;
    const int bj = int(std::floor((p.y - minZ_) / bucket_));
    if (bj < 0 || bj >= bucketsZ_) return false;
    // A ray towards the east: each edge it crosses is counted in the bucket that holds the crossing.
    bool inside = false;
    // A point west of the grid starts at column 0; one east of it skips the loop and is outside.
    const int first = std::max(0, int(std::floor((p.x - minX_) / bucket_)));
    for (int i = first; i < bucketsX_; ++i) {
        const float lo = minX_ + float(i) * bucket_, hi = minX_ + float(i + 1) * bucket_;
        const std::size_t b = std::size_t(bj) * bucketsX_ + i;
        for (std::uint32_t e = bucketStart_[b]; e < bucketStart_[b + 1]; ++e) {
            const std::uint32_t k = bucketEdges_[e];
            const Vector2 a = points_[k], c = points_[Next(k)];
            // Counting one end as above and the other as not above makes a ray through a corner
            // count it correctly, and skips level edges, which would divide by zero below.
            if ((a.y > p.y) == (c.y > p.y)) continue;
            const float x = a.x + (p.y - a.y) / (c.y - a.y) * (c.x - a.x);
            // An edge listed in several buckets must flip the result once only, so each bucket
            // takes just the crossings between its own sides. The last column has no upper limit,
            // in case rounding puts a crossing on its far side.
            if (x < p.x || x < lo || (x >= hi && i + 1 < bucketsX_)) continue;
            inside = !inside;
        }
    }
    return inside;
}

std::optional<float> Coastline::RingDistance(Vector2 p) const {
    const int bi = int(std::floor((p.x - minX_) / bucket_)), bj = int(std::floor((p.y - minZ_) / bucket_));
    // Starting from the squared reach with a strict comparison means an edge exactly 64 away is
    // not found.
    float best = kReach * kReach;
    std::uint32_t bestEdge = 0;
    float bestT = 0;
    bool found = false;
    for (int j = std::max(0, bj - 1); j <= std::min(bucketsZ_ - 1, bj + 1); ++j)
        for (int i = std::max(0, bi - 1); i <= std::min(bucketsX_ - 1, bi + 1); ++i) {
            const std::size_t b = std::size_t(j) * bucketsX_ + i;
            for (std::uint32_t e = bucketStart_[b]; e < bucketStart_[b + 1]; ++e) {
                const std::uint32_t k = bucketEdges_[e];
                const Vector2 a = points_[k], ab = points_[Next(k)] - a;
                const float lengthSq = ab.SqrMagnitude();
                const float t = lengthSq > 0 ? std::clamp(Vector2::Dot(p - a, ab) / lengthSq, 0.0f, 1.0f) : 0.0f;
                const float d = (p - (a + ab * t)).SqrMagnitude();
                // An edge may turn up in several of the nine buckets; the strict comparison makes
                // the repeats harmless.
                if (d < best) best = d, bestEdge = k, bestT = t, found = true;
            }
        }
    if (!found) return std::nullopt;
    const float distance = std::sqrt(best);
    bool land;
    if (bestT > 0.0f && bestT < 1.0f) {
        const Vector2 a = points_[bestEdge];
        // For an edge from (0,0) to (10,0) and p at (5,3) the cross product is 30, so p is on land
        // at distance 3.
        land = Cross(points_[Next(bestEdge)] - a, p - a) > 0;
    } else {
        // Nearest to a corner: the side of the corner's bisecting normal, which is right on both a
        // sharp point and a bay.
        const std::uint32_t v = bestT <= 0.0f ? bestEdge : Next(bestEdge);
        const Vector2 in = (points_[v] - points_[Previous(v)]).Normalized();
        const Vector2 out = (points_[Next(v)] - points_[v]).Normalized();
        // The right of each edge is sea, so the sum points out to sea. With edges running east
        // then north through (10,0) it is (1,-1); p at (13,-4) gives 7, so the result is -5.
        const Vector2 rightOfBoth = Vector2(in.y, -in.x) + Vector2(out.y, -out.x);
        land = Vector2::Dot(p - points_[v], rightOfBoth) < 0;
    }
    return land ? distance : -distance;
}

std::vector<std::vector<Vector2>> Coastline::LandOnTheLeft(std::vector<std::vector<Vector2>> rings,
                                                           const std::vector<bool>& isHole) {
    for (std::size_t r = 0; r < rings.size(); ++r) {
        // Rings beyond the end of isHole count as outlines.
        const bool hole = r < isHole.size() && isHole[r];
        // Outlines anticlockwise, lake shores clockwise: either way the land is on the left.
        if ((SignedArea(rings[r]) > 0) == hole) std::reverse(rings[r].begin(), rings[r].end());
    }
    return rings;
}

} // namespace portolan
