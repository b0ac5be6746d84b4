kavro_technology(Digital TESTS sheets/tst_digital)
