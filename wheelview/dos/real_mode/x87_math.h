// The arctangent and arccosine on the maths coprocessor, for builds without a C library.
#pragma once

// FPATAN with 1.0 below: the arctangent of x.
inline double X87ArcTangent(double x) {
    double angle;
    asm("fld1\n\tfpatan" : "=t"(angle) : "0"(x));
    return angle;
}

// acos x = atan2(sqrt(1 - x * x), x), which FPATAN gives in the right quadrant.
inline double X87ArcCosine(double x) {
    double side = 1.0 - x * x;
    double root;
    asm("fsqrt" : "=t"(root) : "0"(side));
    double angle;
    asm("fpatan" : "=t"(angle) : "0"(x), "u"(root) : "st(1)");
    return angle;
}
