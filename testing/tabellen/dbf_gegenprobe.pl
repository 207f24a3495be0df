#!/usr/bin/perl
# Cross-check of our table files with Perl's XBase module (libdbd-xbase-perl),
# a second reader and writer that shares no code with python3-dbf.
#
#   dbf_gegenprobe.pl lies TABLE       prints the table in the canonical form
#   dbf_gegenprobe.pl schreibe TABLE   writes the reference table (dBase III
#                                      with memo, language byte 0, text in
#                                      code page 850)
#
# The canonical form is the one of dbf_gegenprobe.py: one line per field,
# "# NAME TYPE LENGTH DECIMALS"; "# N Saetze"; one line per record, "*" first
# when it is deleted, then the fields separated by "|": text and memo as hex
# of their code page 850 bytes, numbers with two decimals, dates as
# YYYY-MM-DD or "leer", logicals T or F. XBase hands out the stored bytes, so
# the tables read here must hold code page 850 (language byte 0 or 0x02).
use strict;
use warnings;
use XBase;

sub lies {
    my ($pfad) = @_;
    my $t = XBase->new(name => $pfad, ChopBlanks => 0) or die XBase->errstr;
    my @namen = $t->field_names;
    my @typen = $t->field_types;
    my @laengen = $t->field_lengths;
    my @dez = $t->field_decimals;
    for my $i (0 .. $#namen) {
        printf "# %s %s %d %d\n", uc $namen[$i], $typen[$i], $laengen[$i], $dez[$i];
    }
    printf "# %d Saetze\n", $t->last_record + 1;
    for my $r (0 .. $t->last_record) {
        my ($geloescht, @werte) = $t->get_record($r);
        die XBase->errstr unless defined $geloescht;
        my @teile;
        for my $i (0 .. $#namen) {
            my ($typ, $w) = ($typen[$i], $werte[$i]);
            if ($typ eq 'C' or $typ eq 'M') {
                $w = '' unless defined $w;
                $w = sprintf('%-*s', $laengen[$i], $w) if $typ eq 'C';
                push @teile, unpack('H*', $w);
            } elsif ($typ eq 'N' or $typ eq 'F') {
                push @teile, sprintf('%.2f', defined $w ? $w : 0);
            } elsif ($typ eq 'D') {
                push @teile, (defined $w and $w =~ /^(\d{4})(\d\d)(\d\d)$/) ? "$1-$2-$3" : 'leer';
            } elsif ($typ eq 'L') {
                push @teile, ($w ? 'T' : 'F');
            } else {
                push @teile, '?';
            }
        }
        print(($geloescht ? '*' : '') . join('|', @teile) . "\n");
    }
    $t->close;
}

sub schreibe {
    my ($pfad) = @_;
    unlink $pfad;
    (my $memo = $pfad) =~ s/\.dbf$/.dbt/i;
    unlink $memo;
    my $t = XBase->create(
        name           => $pfad,
        field_names    => [qw(auftrnr name betrag datum ok notiz)],
        field_types    => [qw(N C N D L M)],
        field_lengths  => [6, 24, 10, 8, 1, 10],
        field_decimals => [0, 0, 2, 0, 0, 0],
    ) or die XBase->errstr;
    # Müller-Straße, Ä, é in code page 850
    my $text = "M\x81ller-Stra\xE1e \x8E \x82";
    $t->set_record(0, 4711, $text, 1234.5, '20260228', 1,
                   "Erste Zeile\r\nzweite Zeile: $text\r\n" . ('x' x 700)) or die XBase->errstr;
    $t->set_record(1, undef, undef, undef, undef, 0, undef) or die XBase->errstr;
    $t->set_record(2, 12, "Gel\x94scht", -3.25, '19991231', 0, 'kurz') or die XBase->errstr;
    $t->delete_record(2) or die XBase->errstr;
    $t->set_record(3, 99, "  vorne frei", 0.05, '20000229', 1, $text) or die XBase->errstr;
    $t->close;
}

my ($befehl, $pfad) = @ARGV;
if ($befehl eq 'lies') { lies($pfad); }
elsif ($befehl eq 'schreibe') { schreibe($pfad); }
else { die "Aufruf: dbf_gegenprobe.pl lies|schreibe TABLE\n"; }
