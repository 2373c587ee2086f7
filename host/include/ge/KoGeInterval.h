// A parameter range, bounded or open at either end.
#pragma once

class KoGeInterval {
public:
    // Unbounded at both ends.
    explicit KoGeInterval(double tol = 1e-12) : m_tol(tol) {}
    KoGeInterval(double lower, double upper, double tol = 1e-12);

    KoGeInterval& set(double lower, double upper);
    // Bounded on one side only: boundedBelow chooses which side bound limits.
    KoGeInterval& set(bool boundedBelow, double bound);
    KoGeInterval& set(); // unbounded
    KoGeInterval& setLower(double lower);
    KoGeInterval& setUpper(double upper);

    double lowerBound() const { return m_lower; }
    double upperBound() const { return m_upper; }
    void getBounds(double& lower, double& upper) const;
    double element() const { return m_lower; }
    double length() const; // -1 when unbounded
    double tolerance() const { return m_tol; }
    void setTolerance(double tol) { m_tol = tol; }

    bool isBounded() const { return m_boundedBelow && m_boundedAbove; }
    bool isBoundedBelow() const { return m_boundedBelow; }
    bool isBoundedAbove() const { return m_boundedAbove; }
    bool isUnBounded() const { return !m_boundedBelow && !m_boundedAbove; }
    bool isSingleton() const;
    // Within the interval, extended by the tolerance at bounded ends.
    bool contains(double val) const;
    bool operator==(const KoGeInterval& other) const;

private:
    double m_lower = 0.0;
    double m_upper = 0.0;
    double m_tol = 1e-12;
    bool m_boundedBelow = false;
    bool m_boundedAbove = false;
};
