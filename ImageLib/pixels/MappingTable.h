// Which source pixels make each target pixel along one axis, and with what weights.
#pragma once

#include "ImageLib/pixels/Kernels.h"

#include <span>
#include <vector>

namespace imaging {

struct TContributor {
    int Pos; ///< A column or row of the source image.
    float Weight;

    bool operator==(const TContributor&) const = default;
};

/// The contributors of one target pixel, in the order they are added up. The weights sum to 1.
using TCluster = std::span<const TContributor>;

/// The clusters of an axis in target order, stored end to end.
class TMappingTable {
public:
    int Size() const { return static_cast<int>(starts_.size()) - 1; }
    TCluster operator[](int index) const
    {
        return {contributors_.data() + starts_[index], contributors_.data() + starts_[index + 1]};
    }
    std::span<const TContributor> AllContributors() const { return contributors_; }

    void Append(TCluster cluster);

private:
    std::vector<TContributor> contributors_;
    std::vector<std::size_t> starts_{0};
};

/// The ranges leave out their high ends. Beyond the source range its edge pixels repeat, except that
/// an enlargement with `wrapEdges` continues at the other side of an image `sourceExtent` long.
TMappingTable BuildMappingTable(int targetLow, int targetHigh, int sourceLow, int sourceHigh,
                                int sourceExtent, KernelFunction kernel, float radius, bool wrapEdges);

/// The least and the greatest position of a table that is not empty.
std::pair<int, int> FindExtremes(const TMappingTable& table);

} // namespace imaging
