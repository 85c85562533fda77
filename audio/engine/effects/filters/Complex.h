// A complex number of the filter design (double precision).
#pragma once

#include <cmath>

class CComplex
{
public:
  CComplex() : m_re(0.0), m_im(0.0) {}
  CComplex(double re, double im) : m_re(re), m_im(im) {}

  double Re() const { return m_re; }
  double Im() const { return m_im; }
  // An exact test without tolerance: a tiny imaginary part left by rounding makes the number
  // complex.
  bool IsReal() const { return m_im == 0.0; }
  double Norm() const { return m_re * m_re + m_im * m_im; }
  double Abs() const { return std::sqrt(Norm()); }
  CComplex Conj() const { return CComplex(m_re, -m_im); }

  CComplex operator+(const CComplex& o) const { return CComplex(m_re + o.m_re, m_im + o.m_im); }
  CComplex operator-(const CComplex& o) const { return CComplex(m_re - o.m_re, m_im - o.m_im); }
  CComplex operator*(const CComplex& o) const
  {
    return CComplex(m_re * o.m_re - m_im * o.m_im, m_re * o.m_im + m_im * o.m_re);
  }
  CComplex operator*(double k) const { return CComplex(m_re * k, m_im * k); }
  CComplex operator/(double k) const { return CComplex(m_re / k, m_im / k); }
  // Multiplies by the conjugate of o and divides by its squared magnitude, so o must not be zero.
  CComplex operator/(const CComplex& o) const
  {
    const double n = o.Norm();
    return CComplex((m_re * o.m_re + m_im * o.m_im) / n, (m_im * o.m_re - m_re * o.m_im) / n);
  }
  // The principal square root (real part not negative).
  CComplex Sqrt() const
  {
    // Half-angle form without trigonometry. For 3 + 4i, r is 5, re is sqrt(4) = 2 and im is
    // sqrt(1) = 1. The sign of m_im goes to the imaginary part, so -4 gives 2i.
    const double r = Abs();
    const double re = std::sqrt((r + m_re) / 2.0);
    const double im = std::sqrt((r - m_re) / 2.0);
    return CComplex(re, m_im < 0.0 ? -im : im);
  }

private:
  double m_re;
  double m_im;
};
