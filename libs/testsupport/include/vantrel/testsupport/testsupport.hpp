// vantrel_testsupport: fixtures built in code for tests, fuzz seeds and benchmarks.
#pragma once
