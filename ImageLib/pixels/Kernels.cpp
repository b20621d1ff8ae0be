// Each kernel is evaluated in double precision and rounded once, which hides the last-digit
// differences between the sines and exponentials of different machines.
#include "ImageLib/pixels/Kernels.h"

#include <cmath>
#include <numbers>

namespace imaging {
namespace {

using std::numbers::pi;

double NormalizedSinc(double x)
{
    // At zero the quotient would be 0/0, a NaN that would spread through the sum in Normalize; the
    // limit there is 1.
    return x == 0 ? 1 : std::sin(pi * x) / (pi * x);
}

} // namespace

float KernelBox(float distance)
{
    // One end is open so that a centre halfway between two pixels takes just one of them: the
    // distances 0.5 and -0.5 give 1 and 0.
    return distance > -0.5f && distance <= 0.5f ? 1 : 0;
}

float KernelTriangle(float distance)
{
    const double x = std::abs(distance);
    return x < 1 ? 1 - x : 0;
}

float KernelCosine(float distance)
{
    const double x = std::abs(distance);
    return x < 1 ? (std::cos(pi * x) + 1) / 2 : 0;
}

float KernelHermite(float distance)
{
    const double x = std::abs(distance);
    return x < 1 ? (2 * x - 3) * x * x + 1 : 0;
}

float KernelQuadratic(float distance)
{
    const double x = std::abs(distance);
    if (x < 0.5)
        return 0.75 - x * x;
    return x < 1.5 ? 0.5 * (x - 1.5) * (x - 1.5) : 0;
}

float KernelGaussian(float distance)
{
    const double x = distance;
    // The curve has no cutoff of its own: at 1.25 it still gives about 0.035, so the caller's
    // radius has to end it.
    return std::exp(-2 * x * x) * std::sqrt(2 / pi);
}

float KernelBSpline(float distance)
{
    const double x = std::abs(distance);
    // With a pixel right on the centre the weights are 1/6, 2/3 and 1/6, so this kernel blurs even
    // at unchanged size.
    if (x < 1)
        return x * x * x / 2 - x * x + 2.0 / 3;
    return x < 2 ? (2 - x) * (2 - x) * (2 - x) / 6 : 0;
}

float KernelLanczos3(float distance)
{
    const double x = std::abs(distance);
    return x < 3 ? NormalizedSinc(x) * NormalizedSinc(x / 3) : 0;
}

float KernelMitchell(float distance)
{
    const double x = std::abs(distance);
    if (x < 1)
        return (7 * x * x * x - 12 * x * x + 16.0 / 3) / 6;
    return x < 2 ? (-7.0 / 3 * x * x * x + 12 * x * x - 20 * x + 32.0 / 3) / 6 : 0;
}

float KernelCatmullRom(float distance)
{
    const double x = std::abs(distance);
    if (x < 1)
        return (x * x * (3 * x - 5) + 2) / 2;
    // Weight 1 at zero and 0 at distances 1 and 2 lets a source pixel that is met exactly pass
    // unchanged.
    return x < 2 ? (x * (x * (5 - x) - 8) + 4) / 2 : 0;
}

} // namespace imaging
