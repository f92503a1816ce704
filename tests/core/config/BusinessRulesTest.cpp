#include "core/config/BusinessRules.h"
#include "tests/core/CoreFixture.h"

namespace core::testing {
namespace {

using BusinessRulesTest = CoreTest;

TEST_F(BusinessRulesTest, TokensBecomeTruthsAndTheExpressionReadsLeftToRight) {
    host.SetNow(1'700'100'000'000);
    PlayerFacts payer{true, 100, "1700000000", ""};
    const struct {
        std::string_view condition;
        bool expected;
    } cases[] = {
        {"{payer}", true},
        {"!{payer}", false},
        {"{gems>=100}", true},
        {"{gems>100}", false},
        {"{gems==100} and {gems!=5}", true},
        {"{gems=100}", false},                   // a single equals sign names no operator
        {"{gems < +200 }", true},                // blanks and a sign around the number
        {"{gemsSpent>5}", true},                 // a name beginning with a built-in key is taken by it
        {"{time_since_install>=100000}", true},  // 100 000 s since the creation time
        {"{time_since_install>100000}", false},
        {"{time_last_purchase>86400}", true},  // no purchase ever: the whole epoch time
        {"True Or False And False", false},    // (True Or False) And False
        {"True And !False Or False", true},    // the negation takes the rest
        {"!({payer} Or False)", false},
        {" TRUE ", true},
        {"{gems>5", false},  // a token left open
        {"{gems>five}", false},
        {"True And Maybe", false},
        {"True And (False", false},
        {"True)", true},  // tokens after the first expression are ignored
        {")", false},
        {"True And", false},
        {"True And And False", false},
        {"", false},
        {"True & False", false},
    };
    for (const auto& test : cases) {
        EXPECT_EQ(BusinessRules::CheckCondition(test.condition, &payer, nullptr), test.expected) << test.condition;
    }
    EXPECT_TRUE(Logged("Empty expression"));
    EXPECT_TRUE(Logged("Expected keyword (True, False, And, Or) but found maybe"));
    EXPECT_TRUE(Logged("Expecting Closing Parenthesis"));
    EXPECT_TRUE(Logged("Unexpected Closed Parenthesis"));
    EXPECT_TRUE(Logged("Missing expression after operand"));
    EXPECT_TRUE(Logged("Unknown grammar found at position 5 : '& False'"));
}

TEST_F(BusinessRulesTest, WithoutAProfileOnlyTheCallersValuesAreReplaced) {
    const BusinessRules::IntParams params{{"level", 12}};
    EXPECT_TRUE(BusinessRules::CheckCondition("{level>=10}", nullptr, &params));
    EXPECT_FALSE(BusinessRules::CheckCondition("{payer}", nullptr, &params)) << "left as it is, it does not parse";
    PlayerFacts unreadable{false, 0, "soon", ""};
    EXPECT_TRUE(BusinessRules::CheckCondition("{time_since_install>0}", &unreadable, nullptr));
}

}  // namespace
}  // namespace core::testing
