/*
 * Turns a list of snapshots into one metrics page. families() holds a fixed table that pairs a
 * metric name with a function reading its value from a snapshot; exposition() walks that table,
 * asks each tester in turn and writes a line through appendSample() when there is a value. Nothing
 * but the table is kept between calls, so the page depends on the snapshots alone.
 */
#include "recording/MetricsText.h"

#include <charconv>
#include <cmath>
#include <functional>

namespace metrics {

namespace {

// 1 mAh is 0.001 A over 3600 s, which is 3.6 C.
constexpr double kCoulombsPerMah = 3.6;
constexpr double kJoulesPerWh = 3600.0;

enum class Kind
{
    Gauge,
    Counter
};

// One metric family: its samples come from each tester, a family whose
// value a tester does not have yet is left out for that tester.
struct Family
{
    const char* name;
    // nullptr marks a further entry of the family above, so the header lines are not written
    // twice.
    const char* help;
    Kind kind;
    const char* extraLabel; // "line=\"cc1\"" style, or nullptr
    // Returns false when the tester has no such value; the output may have been written even then
    // and must be ignored.
    std::function<bool(const TesterSnapshot&, double*)> value;
};

// Reads one packet value and scales it to the base unit. linkUp is not looked at, so a tester that
// is away is still listed while hasValues is set. index is not checked and must lie within the
// packet.
bool measured(const TesterSnapshot& t, int index, double scale, double* out)
{
    if (!t.hasValues)
        return false;
    *out = static_cast<double>(t.values[static_cast<std::size_t>(index)]) * scale;
    return true;
}

// Built once, on the first call. Its order is that of the page, so entries that share a name must
// stay next to each other, with the help text on the first.
const std::vector<Family>& families()
{
    // Indexes into the measurement packet, as device/MeasurementChannels.h lists them.
    static const std::vector<Family> list {
        { "ampliq_link_up", "1 while the tester is open and streaming, 0 while it is away.", Kind::Gauge, nullptr,
          [](const TesterSnapshot& t, double* v) {
              *v = t.linkUp ? 1 : 0;
              return true;
          } },
        { "ampliq_voltage_volts", "Main input voltage.", Kind::Gauge, nullptr,
          [](const TesterSnapshot& t, double* v) { return measured(t, 0, 1, v); } },
        { "ampliq_current_amperes", "Main output current.", Kind::Gauge, nullptr,
          [](const TesterSnapshot& t, double* v) { return measured(t, 1, 1, v); } },
        { "ampliq_power_watts", "Main power.", Kind::Gauge, nullptr,
          [](const TesterSnapshot& t, double* v) { return measured(t, 2, 1, v); } },
        { "ampliq_instrument_charge_coulombs",
          "The instrument's own capacity counter (mAh on its screen); it may start again from zero.", Kind::Gauge,
          "counter=\"main\"", [](const TesterSnapshot& t, double* v) { return measured(t, 3, kCoulombsPerMah, v); } },
        { "ampliq_instrument_charge_coulombs", nullptr, Kind::Gauge, "counter=\"typec\"",
          [](const TesterSnapshot& t, double* v) { return measured(t, 12, kCoulombsPerMah, v); } },
        { "ampliq_instrument_time_seconds", "The instrument's own time counter.", Kind::Gauge, "counter=\"main\"",
          [](const TesterSnapshot& t, double* v) { return measured(t, 4, 1, v); } },
        { "ampliq_instrument_time_seconds", nullptr, Kind::Gauge, "counter=\"typec\"",
          [](const TesterSnapshot& t, double* v) { return measured(t, 13, 1, v); } },
        { "ampliq_typec_voltage_volts", "Type-C input voltage.", Kind::Gauge, nullptr,
          [](const TesterSnapshot& t, double* v) { return measured(t, 5, 1, v); } },
        { "ampliq_typec_current_amperes", "Type-C input current.", Kind::Gauge, nullptr,
          [](const TesterSnapshot& t, double* v) { return measured(t, 6, 1, v); } },
        { "ampliq_typec_line_voltage_volts", "Type-C data and configuration line voltages.", Kind::Gauge, "line=\"dplus\"",
          [](const TesterSnapshot& t, double* v) { return measured(t, 8, 1, v); } },
        { "ampliq_typec_line_voltage_volts", nullptr, Kind::Gauge, "line=\"dminus\"",
          [](const TesterSnapshot& t, double* v) { return measured(t, 9, 1, v); } },
        { "ampliq_typec_line_voltage_volts", nullptr, Kind::Gauge, "line=\"cc1\"",
          [](const TesterSnapshot& t, double* v) { return measured(t, 10, 1, v); } },
        { "ampliq_typec_line_voltage_volts", nullptr, Kind::Gauge, "line=\"cc2\"",
          [](const TesterSnapshot& t, double* v) { return measured(t, 11, 1, v); } },
        { "ampliq_rows_recorded_total", "Rows recorded into the session file.", Kind::Counter, nullptr,
          [](const TesterSnapshot& t, double* v) {
              *v = static_cast<double>(t.rowsRecorded);
              return true;
          } },
        { "ampliq_gaps_total", "Gaps marked in the session file (the tester went away).", Kind::Counter, nullptr,
          [](const TesterSnapshot& t, double* v) {
              *v = static_cast<double>(t.gaps);
              return true;
          } },
        { "ampliq_charge_session_active", "1 while a charge session is open.", Kind::Gauge, nullptr,
          [](const TesterSnapshot& t, double* v) {
              *v = t.sessionActive ? 1 : 0;
              // Left out when sessions are not tracked, so a missing sample differs from a 0,
              // which means that no session is open.
              return t.sessionTracking;
          } },
        { "ampliq_charge_session_charge_coulombs", "Charge of the open charge session so far (0 outside one).", Kind::Gauge,
          nullptr,
          [](const TesterSnapshot& t, double* v) {
              *v = t.sessionChargeMah * kCoulombsPerMah;
              return t.sessionTracking;
          } },
        { "ampliq_charge_session_energy_joules", "Energy of the open charge session so far (0 outside one).", Kind::Gauge,
          nullptr,
          [](const TesterSnapshot& t, double* v) {
              *v = t.sessionEnergyWh * kJoulesPerWh;
              return t.sessionTracking;
          } },
    };
    return list;
}

} // namespace

QByteArray contentType()
{
    return QByteArrayLiteral("text/plain; version=0.0.4; charset=utf-8");
}

// Works byte by byte on the UTF-8 text: the bytes of a multi-byte character are all 0x80 or above,
// so none can be mistaken for one of the three escaped characters. The text a"b becomes a\"b.
QByteArray labelValue(const QString& text)
{
    QByteArray out;
    const QByteArray utf8 = text.toUtf8();
    out.reserve(utf8.size());
    for (const char c : utf8) {
        if (c == '\\')
            out.append("\\\\");
        else if (c == '"')
            out.append("\\\"");
        else if (c == '\n')
            out.append("\\n");
        else
            out.append(c);
    }
    return out;
}

void appendSample(QByteArray& out, double value)
{
    // std::to_chars would write NaN and the infinities in lower case, so they are spelled out
    // here.
    if (std::isnan(value)) {
        out.append("NaN");
        return;
    }
    if (std::isinf(value)) {
        out.append(value < 0 ? "-Inf" : "+Inf");
        return;
    }
    char buffer[32];
    // Independent of the locale, so the decimal point stays a point. The shortest form of a double
    // takes at most 24 characters, so the buffer suffices and the error code is not checked.
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, static_cast<int>(r.ptr - buffer));
}

QByteArray exposition(const QVector<TesterSnapshot>& testers)
{
    QVector<QByteArray> labels;
    // Made once per tester and indexed like testers, as the loop below needs them again for each
    // family.
    labels.reserve(testers.size());
    for (const TesterSnapshot& t : testers)
        labels.append("device=\"" + labelValue(t.device) + '"');

    QByteArray out;
    out.reserve(256 + testers.size() * 1400);
    for (const Family& f : families()) {
        // The header lines come even when no tester has a sample for the family.
        if (f.help) {
            out.append("# HELP ").append(f.name).append(' ').append(f.help).append('\n');
            out.append("# TYPE ").append(f.name).append(f.kind == Kind::Counter ? " counter\n" : " gauge\n");
        }
        // Testers are the inner loop, so the samples of one family stay together, as the format
        // asks.
        for (int i = 0; i < testers.size(); ++i) {
            double v = 0;
            if (!f.value(testers[i], &v))
                continue;
            // For device "A" with a main counter of 250 mAh the line reads
            // ampliq_instrument_charge_coulombs{device="A",counter="main"} 900.
            out.append(f.name).append('{').append(labels[i]);
            if (f.extraLabel)
                out.append(',').append(f.extraLabel);
            out.append("} ");
            appendSample(out, v);
            out.append('\n');
        }
    }
    return out;
}

} // namespace metrics
