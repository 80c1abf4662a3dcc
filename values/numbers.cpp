/*
 * Converts between doubles and the texts shown for them. For fixed pictures the number is split
 * into strings of decimal digits, and rounding, carrying and grouping then work on those
 * characters, so no binary arithmetic disturbs the result. Reading back first filters the text
 * into a plain form and then parses it in one go. Values that are not finite become an empty text.
 */
#include "values/numbers.h"

#include <charconv>
#include <cmath>
#include <string>

namespace veska {
namespace {

// Decimal digits of |v| with 15 significant digits, split at the point.
void decimalParts(double v, std::string &whole, std::string &frac)
{
    // to_chars writes as printf does in the C locale, whatever locale the
    // process runs in: d.dddddddddddddde[+-]XX
    char buf[64];
    // One digit before the point and 14 after it make the 15 significant digits; the sign is
    // dropped here and put back by formatNumber.
    const auto end = std::to_chars(buf, buf + sizeof buf, std::fabs(v), std::chars_format::scientific, 14).ptr;
    std::string s(buf, end);
    const auto epos = s.find('e');
    std::string digits = s.substr(0, 1) + s.substr(2, epos - 2);
    const int exp = std::stoi(s.substr(epos + 1));
    if (exp >= 0) {
        // Large numbers need zeros up to the point: 1e20 has 15 digits but 21 places. Without them
        // the substr for frac could start past the end and throw.
        if (static_cast<int>(digits.size()) <= exp + 1)
            digits.append(static_cast<size_t>(exp + 1 - static_cast<int>(digits.size())), '0');
        whole = digits.substr(0, static_cast<size_t>(exp + 1));
        frac = digits.substr(static_cast<size_t>(exp + 1));
    } else {
        whole = "0";
        // For 0.05 the exponent is -2, so one zero goes before the digits: "05" and so on.
        frac = std::string(static_cast<size_t>(-exp - 1), '0') + digits;
    }
}

// Rounds the decimal parts to `decimals` places, half away from zero.
void roundParts(std::string &whole, std::string &frac, int decimals)
{
    // The deciding digit must be read before the resize below cuts it off.
    const bool up = static_cast<int>(frac.size()) > decimals && frac[static_cast<size_t>(decimals)] >= '5';
    if (static_cast<int>(frac.size()) > decimals)
        frac.resize(static_cast<size_t>(decimals));
    else
        frac.append(static_cast<size_t>(decimals - static_cast<int>(frac.size())), '0');
    if (!up)
        return;
    // The carry runs leftwards through the nines: 99.96 to one decimal keeps "9", which turns to
    // "0" and carries into the whole part.
    for (int i = decimals - 1; i >= 0; --i) {
        if (frac[static_cast<size_t>(i)] == '9') {
            frac[static_cast<size_t>(i)] = '0';
        } else {
            ++frac[static_cast<size_t>(i)];
            return;
        }
    }
    for (int i = static_cast<int>(whole.size()) - 1; i >= 0; --i) {
        if (whole[static_cast<size_t>(i)] == '9') {
            whole[static_cast<size_t>(i)] = '0';
        } else {
            ++whole[static_cast<size_t>(i)];
            return;
        }
    }
    // Every whole digit was a nine, so "99" has become "00" and needs a new leading digit: "100".
    whole.insert(whole.begin(), '1');
}

std::string grouped(const std::string &whole)
{
    std::string out;
    const int n = static_cast<int>(whole.size());
    for (int i = 0; i < n; ++i) {
        out.push_back(whole[static_cast<size_t>(i)]);
        // Digits still to come: in "1234567" commas follow the 1 (six left) and the 4 (three
        // left).
        const int left = n - 1 - i;
        if (left > 0 && left % 3 == 0)
            out.push_back(',');
    }
    return out;
}

std::string stripLeadingZeros(const std::string &whole)
{
    const auto first = whole.find_first_not_of('0');
    return first == std::string::npos ? std::string() : whole.substr(first);
}

} // namespace

QString formatNumber(double v, Picture picture)
{
    if (!std::isfinite(v))
        return QString();
    const int decimals = picture == Picture::Whole ? 0 : picture == Picture::GroupedTwo ? 2 : 1;
    std::string whole, frac;
    decimalParts(v, whole, frac);
    roundParts(whole, frac, decimals);
    whole = stripLeadingZeros(whole);
    // Tested after rounding, so that -0.04 with one decimal gives ".0" without a minus sign.
    const bool zero = whole.empty() && frac.find_first_not_of('0') == std::string::npos;
    if (picture == Picture::Whole && zero)
        return QString();
    std::string out;
    if (v < 0 && !zero)
        out.push_back('-');
    out += picture == Picture::OneDecimal ? whole : grouped(whole);
    if (decimals > 0)
        out += "." + frac;
    return QString::fromStdString(out);
}

std::optional<double> readNumber(const QString &text)
{
    const QString t = text.trimmed();
    std::string s;
    bool digit = false, point = false, exponent = false;
    for (int i = 0; i < t.size(); ++i) {
        const QChar c = t.at(i);
        if (c.isDigit() && c.unicode() < 128) {
            digit = true;
            s.push_back(static_cast<char>(c.unicode()));
        } else if (c == QLatin1Char(',') && !point && !exponent && digit) {
            continue; // thousands separator
        } else if (c == QLatin1Char('.') && !point && !exponent) {
            point = true;
            s.push_back('.');
        } else if ((c == QLatin1Char('-') || c == QLatin1Char('+')) && (i == 0 || (exponent && s.back() == 'e'))) {
            s.push_back(static_cast<char>(c.unicode()));
        } else if ((c == QLatin1Char('e') || c == QLatin1Char('E')) && digit && !exponent) {
            exponent = true;
            s.push_back('e');
        } else {
            return std::nullopt;
        }
    }
    // Rejects "1e" and "1e+", and guarantees that s is not empty when its front is read below.
    if (!digit || (!s.empty() && (s.back() == 'e' || s.back() == '-' || s.back() == '+')))
        return std::nullopt;
    // from_chars reads the point as the decimal point in every locale, and
    // takes the smallest (subnormal) numbers that plainNumber can write.
    if (s.front() == '+')
        s.erase(0, 1);
    double v = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // The whole of s must be consumed; an exponent too large, as in "1e999", fails through ec.
    if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(v))
        return std::nullopt;
    return v;
}

QString plainNumber(double v)
{
    if (!std::isfinite(v))
        return QString();
    char buf[64];
    const auto end = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 15).ptr;
    QString s = QString::fromLatin1(buf, int(end - buf));
    // Negative zero would otherwise show its sign.
    if (s == QLatin1String("-0"))
        s = QStringLiteral("0");
    return s.toUpper();
}

QString numberText(double v)
{
    if (!std::isfinite(v))
        return QString();
    QString s = plainNumber(v);
    if (s.startsWith(QLatin1String("0.")))
        s.remove(0, 1);
    else if (s.startsWith(QLatin1String("-0.")))
        s.remove(1, 1);
    return s.startsWith(QLatin1Char('-')) ? s : QLatin1Char(' ') + s;
}

} // namespace veska
