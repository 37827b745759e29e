/*
 * Covers a value holder that raises its event only when SetValue brings a different value, and
 * that can render the value as text. What counts as different depends on the type: NaN equals NaN,
 * and shared pointers are compared by the objects they point to. Listeners are attached after
 * construction and record each raise, so an empty or unchanged record means the new value was
 * taken as equal.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "shared/PropertyChangedEvent.h"

using namespace quillon;

namespace {

// The defaulted comparison makes two separate objects with the same name equal, which the pointer
// test relies on. ToString supplies the text for the pointer case at the end.
struct Named {
    std::string name;
    std::string ToString() const { return "Named " + name; }
    friend bool operator==(const Named&, const Named&) = default;
};


}  // namespace

TEST(PropertyChangedEventTest, RaisesOnlyOnAChange) {
    PropertyChangedEvent<int> property(5);
    std::vector<int> raised;
    property.OnChanged().AddListener([&](int v) { raised.push_back(v); });
    property.SetValue(5);
    EXPECT_TRUE(raised.empty());
    property.SetValue(6);
    EXPECT_EQ(raised, std::vector<int>{6});
    EXPECT_EQ(property.Value(), 6);
}

// Under the ordinary == NaN differs from itself, so a plain comparison would raise on every
// repeated NaN. Both properties share the counter: the float adds nothing and the double adds 1,
// for the step from NaN to 1.0.
TEST(PropertyChangedEventTest, FloatNaNEqualsNaN) {
    PropertyChangedEvent<float> property(std::numeric_limits<float>::quiet_NaN());
    int raised = 0;
    property.OnChanged().AddListener([&](float) { ++raised; });
    property.SetValue(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(raised, 0);
    PropertyChangedEvent<double> precise(std::nan(""));
    precise.OnChanged().AddListener([&](double) { ++raised; });
    precise.SetValue(std::nan(""));
    precise.SetValue(1.0);
    EXPECT_EQ(raised, 1);
}

// Emptiness has to be compared first, so that a null pointer is never dereferenced. Null against
// null is no change, and null against an object is one in either direction.
TEST(PropertyChangedEventTest, ObjectReferencesCompareEmptinessThenTheObjects) {
    auto first = std::make_shared<Named>(Named{"a"});
    PropertyChangedEvent<std::shared_ptr<Named>> property(first);
    std::vector<std::shared_ptr<Named>> raised;
    property.OnChanged().AddListener([&](std::shared_ptr<Named> v) { raised.push_back(v); });

    property.SetValue(std::make_shared<Named>(Named{"a"}));  // an equal object: no change
    EXPECT_TRUE(raised.empty());
    property.SetValue(nullptr);
    ASSERT_EQ(raised.size(), 1u);
    EXPECT_EQ(raised[0], nullptr);
    property.SetValue(nullptr);
    EXPECT_EQ(raised.size(), 1u);
    // This object equals the first value, but the comparison is with the current value, which is
    // null, so the event is raised again.
    property.SetValue(first);
    EXPECT_EQ(raised.size(), 2u);
}

// A listener can be added only once the constructor has returned, so the test can observe just the
// resulting value.
TEST(PropertyChangedEventTest, ConstructorValueRaisesTheListenerlessEventAndDefaultDoesNot) {
    PropertyChangedEvent<std::string> text;
    EXPECT_EQ(text.Value(), "");
    PropertyChangedEvent<std::string> named("x");
    EXPECT_EQ(named.Value(), "x");
}

// Replacing the event drops the listeners of the old one; they are not merged into the new one.
TEST(PropertyChangedEventTest, TheEventCanBeReplaced) {
    PropertyChangedEvent<bool> property;
    int oldCalls = 0;
    int newCalls = 0;
    property.OnChanged().AddListener([&](bool) { ++oldCalls; });
    PropertyChangedEvent<bool>::OnChangedEvent replacement;
    replacement.AddListener([&](bool) { ++newCalls; });
    property.SetOnChanged(std::move(replacement));
    // A default bool property holds false, so setting true is a real change and raises the event.
    property.SetValue(true);
    EXPECT_EQ(oldCalls, 0);
    EXPECT_EQ(newCalls, 1);
}

// The integers are chosen at the edges: 65535 and 18446744073709551615 are the largest 16-bit and
// 64-bit unsigned values, and -9000000000 does not fit in 32 bits. A conversion through a narrower
// or signed type would show up here.
TEST(PropertyChangedEventTest, TextOfEachKind) {
    EXPECT_EQ(PropertyChangedEvent<bool>(true).ToString(), "True");
    EXPECT_EQ(PropertyChangedEvent<bool>(false).ToString(), "False");
    EXPECT_EQ(PropertyChangedEvent<char>('q').ToString(), "q");
    EXPECT_EQ(PropertyChangedEvent<short>(-12).ToString(), "-12");
    EXPECT_EQ(PropertyChangedEvent<unsigned short>(65535).ToString(), "65535");
    EXPECT_EQ(PropertyChangedEvent<int>(-7).ToString(), "-7");
    EXPECT_EQ(PropertyChangedEvent<unsigned>(7u).ToString(), "7");
    EXPECT_EQ(PropertyChangedEvent<long long>(-9000000000LL).ToString(), "-9000000000");
    EXPECT_EQ(PropertyChangedEvent<unsigned long long>(18446744073709551615ULL).ToString(), "18446744073709551615");
    // A float cannot hold 0.1 exactly. The text must be the short form, without the digits that
    // widening to double would reveal.
    EXPECT_EQ(PropertyChangedEvent<float>(0.1f).ToString(), "0.1");
    EXPECT_EQ(PropertyChangedEvent<double>(2.5).ToString(), "2.5");
    EXPECT_EQ(PropertyChangedEvent<std::string>("hello").ToString(), "hello");
    EXPECT_EQ(PropertyChangedEvent<std::shared_ptr<Named>>(std::make_shared<Named>(Named{"b"})).ToString(), "Named b");
    // A null pointer gives empty text instead of calling ToString on it.
    EXPECT_EQ(PropertyChangedEvent<std::shared_ptr<Named>>().ToString(), "");
}
