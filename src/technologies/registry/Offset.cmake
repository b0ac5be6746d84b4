kavro_technology(Offset TESTS pricing/tst_pricing editors/tst_editors)
