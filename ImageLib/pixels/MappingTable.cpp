/*
 * Turns a target range and a source range along one axis into weighted lists of source positions,
 * one list per target pixel. BuildMappingTable projects each target centre into the source, asks
 * the kernel for the weight of the positions in reach, has Normalize correct the sum and appends
 * the cluster to the table. FindExtremes reads a finished table and tells which stretch of the
 * source it touches.
 */
#include "ImageLib/pixels/MappingTable.h"

#include "platform/base/Checked.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace imaging {
namespace {

/// Gives what the weights lack of 1 to the contributor in the middle.
void Normalize(std::vector<TContributor>& cluster)
{
    float excess = -1;
    for (const TContributor& contributor : cluster)
        excess += contributor.Weight;
    // Weights 0.3, 0.5, 0.3 exceed 1 by 0.1, so the middle becomes 0.4. An empty cluster has no
    // middle; the builder puts in a contributor first.
    cluster[(cluster.size() - 1) / 2].Weight -= excess;
}

} // namespace

void TMappingTable::Append(TCluster cluster)
{
    contributors_.insert(contributors_.end(), cluster.begin(), cluster.end());
    // The end of this cluster is the start of the next, so it is recorded after the insertion.
    starts_.push_back(contributors_.size());
}

TMappingTable BuildMappingTable(int targetLow, int targetHigh, int sourceLow, int sourceHigh,
                                int sourceExtent, KernelFunction kernel, float radius, bool wrapEdges)
{
    const int sourceLength = sourceHigh - sourceLow;
    const int targetLength = targetHigh - targetLow;
    TMappingTable table;
    if (sourceLength <= 0)
        return table;

    // A reduction widens the kernel by the scale, so that every source pixel is heard.
    const float scale = static_cast<float>(targetLength) / static_cast<float>(sourceLength);
    const bool reduces = scale < 1;
    const float narrowing = reduces ? scale : 1;
    const float reach = radius / narrowing;

    const auto place = [&](std::int64_t position) {
        // The remainder of a negative position is negative, hence the second step: -1 in a length
        // of 10 gives -1, then 9.
        if (wrapEdges && !reduces && (position < 0 || position >= sourceExtent))
            return static_cast<int>((position % sourceExtent + sourceExtent) % sourceExtent);
        return static_cast<int>(std::clamp<std::int64_t>(position, sourceLow, sourceHigh - 1));
    };

    std::vector<TContributor> cluster;
    for (int i = 0; i < targetLength; ++i) {
        // Pixel n covers n..n+1, so its centre is at n + 0.5 on either side of the mapping.
        const float middle = static_cast<float>(i) + 0.5f;
        // Enlarging 2 pixels to 4 puts target 0 at 0.5 * 0.5 - 0.5 = -0.25. A triangle then weighs
        // position -1 with 0.25 and 0 with 0.75; without wrapping both land on pixel 0, so a
        // cluster may name a pixel twice.
        const float centre = (reduces ? middle / scale : middle * (1 / scale)) + sourceLow - 0.5f;
        const auto left = static_cast<std::int64_t>(std::floor(centre - reach));
        const auto right = static_cast<std::int64_t>(std::ceil(centre + reach));

        cluster.clear();
        for (std::int64_t position = left; sourceLength > 1 && position <= right; ++position) {
            // The inner factor stretches the kernel over more pixels, the outer one lowers the
            // weights to keep their sum near 1.
            const float weight = kernel((centre - static_cast<float>(position)) * narrowing) * narrowing;
            if (weight != 0)
                cluster.push_back({place(position), weight});
        }
        // Reached by a source of one pixel, which skips the loop, and when the kernel gave 0
        // throughout.
        if (cluster.empty())
            cluster.push_back({sourceLength > 1 ? place(std::llrint(std::floor(centre))) : sourceLow, 1});
        Normalize(cluster);
        table.Append(cluster);
    }
    return table;
}

std::pair<int, int> FindExtremes(const TMappingTable& table)
{
    platform::Require(table.Size() > 0, "the mapping table must not be empty");
    const auto [least, greatest] = std::ranges::minmax(table.AllContributors(), {}, &TContributor::Pos);
    return {least.Pos, greatest.Pos};
}

} // namespace imaging
