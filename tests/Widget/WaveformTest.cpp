/*
 * Drives a Waveform with a hand-moved clock and checks both its history and the curve drawn from
 * it. Values enter through add_value, tick repeats the last one when none has come in time, and
 * curve_points scales the history to an area. The history keeps a fixed length, so each new value
 * pushes out the oldest.
 */
#include <gtest/gtest.h>

#include <vector>

#include "UserInterface/Widget/Waveform.h"

using namespace lirane::ui;

namespace {

// A waveform on a clock the test moves by hand.
struct WaveformTest : ::testing::Test {
    WaveformTest() {
        // The lambda reads the member on each call, so changing `now` is enough to move the clock.
        wave.set_clock([this] { return now; });
    }
    // Copies the last values, oldest first; count must not exceed the history's size, or the range
    // would start before its beginning.
    std::vector<double> newest(std::size_t count) const {
        const auto& history = wave.history();
        return {history.end() - static_cast<std::ptrdiff_t>(count), history.end()};
    }

    double now = 1000.0;
    Waveform wave;
};

} // namespace

TEST_F(WaveformTest, KeepsScrollingByRepeatingTheLastValueWhenNoneArrives) {
    ASSERT_EQ(wave.history().size(), 100u);
    wave.add_value(5);
    wave.add_value(7);

    now += 0.05; // a value arrived within the last tenth of a second: nothing repeats
    wave.tick();
    EXPECT_EQ(newest(3), (std::vector<double>{0, 5, 7}));

    // Three ticks, each 0.1 s on, add three repeats: 5, 7 becomes 5, 7, 7, 7, 7.
    for (int i = 0; i < 3; ++i) {
        now += 0.1;
        wave.tick();
    }
    EXPECT_EQ(newest(5), (std::vector<double>{5, 7, 7, 7, 7}));
    EXPECT_EQ(wave.history().size(), 100u) << "the oldest values fall out";

    wave.add_value(9);
    wave.tick();
    EXPECT_EQ(newest(2), (std::vector<double>{7, 9})) << "a fresh value is not repeated at once";
}

TEST_F(WaveformTest, ConstantHistoriesLieFlatOnTheFloorWhenZeroElseHalfWay) {
    const QSizeF area(300, 100);
    struct Case {
        double constant;
        double y;
    };
    for (const Case& c : std::vector<Case>{{0.0, 99.0}, {42.0, 50.0}, {-3.0, 50.0}}) {
        SCOPED_TRACE(c.constant);
        // A hundred values fill the default history, so neither the initial zeros nor the previous
        // case's constant remain to give it a range.
        for (int i = 0; i < 100; ++i)
            wave.add_value(c.constant);
        const QVector<QPointF> points = wave.curve_points(area);
        ASSERT_EQ(points.size(), 100);
        for (const QPointF& point : points)
            ASSERT_DOUBLE_EQ(point.y(), c.y);
        EXPECT_DOUBLE_EQ(points.first().x(), 0.0);
        EXPECT_DOUBLE_EQ(points.last().x(), 300.0);
    }
}

TEST_F(WaveformTest, ValuesSpanTheHeightBetweenTheHistorysExtremes) {
    wave.set_num_points(3);
    wave.add_value(10);
    wave.add_value(20);
    wave.add_value(15);
    const QVector<QPointF> points = wave.curve_points(QSizeF(200, 100));
    ASSERT_EQ(points.size(), 3);
    // The range 10 to 20 spans the height of 100, so 15 lands at 50; the minimum would land at 100
    // but is held at 99.
    EXPECT_EQ(points[0], QPointF(0, 99)) << "the minimum on the floor (clamped inside)";
    EXPECT_EQ(points[1], QPointF(100, 0)) << "the maximum at the top";
    EXPECT_EQ(points[2], QPointF(200, 50));
}

TEST_F(WaveformTest, ResizingTheHistoryKeepsTheNewestValues) {
    for (double v : {1.0, 2.0, 3.0, 4.0})
        wave.add_value(v);
    wave.set_num_points(3);
    EXPECT_EQ(newest(3), (std::vector<double>{2, 3, 4}));
    // Growing pads with zeros at the old end; the 1 dropped by the shrink does not come back.
    wave.set_num_points(5);
    EXPECT_EQ(newest(5), (std::vector<double>{0, 0, 2, 3, 4}));
    wave.set_num_points(0);
    EXPECT_EQ(wave.history().size(), 5u) << "a size of 0 is ignored";
}
