// The weighting functions of the resampler.
#pragma once

#include <array>

namespace imaging {

/// An index into the two tables below.
enum class Kernel {
    Box,
    Triangle,
    Cosine,
    Hermite,
    Quadratic,
    Gaussian,
    BSpline,
    Lanczos3,
    Mitchell,
    CatmullRom
};

using KernelFunction = float (*)(float distance);

float KernelBox(float distance);
float KernelTriangle(float distance);
float KernelCosine(float distance);
float KernelHermite(float distance);
float KernelQuadratic(float distance);
float KernelGaussian(float distance);
float KernelBSpline(float distance);
float KernelLanczos3(float distance);
float KernelMitchell(float distance);
float KernelCatmullRom(float distance);

// Both tables take their length from their list, so an entry left out still compiles; a new kernel
// needs one at its enum place in each.
inline constexpr std::array KernelFunctions{KernelBox,       KernelTriangle,  KernelCosine,  KernelHermite,
                                            KernelQuadratic, KernelGaussian,  KernelBSpline, KernelLanczos3,
                                            KernelMitchell,  KernelCatmullRom};
// How far from the centre, in source pixels, BuildMappingTable looks before it rounds outward. Box
// would need 0.5 but has 1; the extra positions weigh 0 and are dropped.
inline constexpr std::array KernelRadii{1.0f, 1.0f, 1.0f, 1.0f, 1.5f, 1.25f, 2.0f, 3.0f, 2.0f, 2.0f};

} // namespace imaging
