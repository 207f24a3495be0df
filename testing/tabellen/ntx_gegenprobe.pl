#!/usr/bin/perl
# Cross-check of our NTX reader with Perl XBase (libdbd-xbase-perl).
#
#   ntx_gegenprobe.pl schreibe DBF NTX AUSDRUCK FELD[,FELD...] [MAX]
#       writes an NTX for the table DBF: the key of a record is the stored bytes
#       of the fields named, one after the other; AUSDRUCK goes into the header
#       as the key expression; MAX keys at most per page (default: as many as
#       fit on a 1024-byte page). Every record is in it, deleted ones too.
#   ntx_gegenprobe.pl suche DBF NTX < keys
#       reads one key a line (hex of its bytes; "-" for the empty key) and
#       prints, per key, the record number Perl XBase's index reader finds for
#       it: the first record in index order whose key equals it (blank-padded
#       to the key size) and that is not deleted, or 0 when there is none.
#   ntx_gegenprobe.pl liste DBF NTX
#       prints the record numbers of the records that are not deleted, in the
#       order of Perl XBase's index walk, one a line.
#
# Perl XBase only reads NTX files, so the writer is ours (here, independent of
# the C++ reader); Perl XBase's reader is the independent side of the check.
use strict;
use warnings;
use XBase;
use XBase::Index;

my $SEITE = 1024;

# The table's header, read directly: header length, record length, count and
# the place of each field in a record.
sub tabelle_lesen {
    my ($pfad) = @_;
    open(my $f, '<:raw', $pfad) or die "$pfad: $!\n";
    local $/;
    my $b = <$f>;
    close $f;
    my ($anzahl, $kopf, $satz) = unpack('x4 V v v', $b);
    my %feld;
    my $pos = 1;
    for (my $o = 32; $o + 32 <= $kopf && substr($b, $o, 1) ne "\x0D"; $o += 32) {
        my ($name, $typ, $laenge) = unpack('Z11 a1 x4 C', substr($b, $o, 32));
        $feld{uc $name} = [$pos, $laenge];
        $pos += $laenge;
    }
    return ($b, $anzahl, $kopf, $satz, \%feld);
}

sub schreibe {
    my ($dbf, $ntx, $ausdruck, $felder, $max) = @_;
    my ($daten, $anzahl, $kopf, $satz, $feld) = tabelle_lesen($dbf);
    my @namen = split /,/, uc $felder;
    my $klaenge = 0;
    for (@namen) { die "kein Feld $_\n" unless $feld->{$_}; $klaenge += $feld->{$_}[1]; }
    my $item = $klaenge + 8;
    $max ||= int(($SEITE - 2) / ($item + 2)) - 1;
    my @eintraege;
    for my $r (1 .. $anzahl) {
        my $s = substr($daten, $kopf + ($r - 1) * $satz, $satz);
        my $k = join '', map { substr($s, $feld->{$_}[0], $feld->{$_}[1]) } @namen;
        push @eintraege, [$k, $r];
    }
    @eintraege = sort { $a->[0] cmp $b->[0] or $a->[1] <=> $b->[1] } @eintraege;

    my @seiten;    # page bytes; page i lies at ($i + 1) * 1024
    my $basis = 2 + 2 * ($max + 1);
    my $seite = sub {
        my ($items, $rechts) = @_;    # [[links, satz, key]...], rightmost page or 0
        my $n = scalar @$items;
        die "zu viele Schlüssel\n" if $n > $max;
        my $p = pack('v', $n);
        $p .= pack('v', $basis + $_ * $item) for 0 .. $max;
        my @alle = (@$items, [$rechts, 0, ' ' x $klaenge]);
        $p .= pack("V V a$klaenge", @$_) for @alle;
        $p .= "\0" x ($SEITE - length $p);
        push @seiten, $p;
        return scalar(@seiten) * $SEITE;
    };
    my $hoehe = 1;
    $hoehe++ while ($max + 1)**$hoehe - 1 < @eintraege;
    my $baue;
    $baue = sub {
        my ($von, $bis, $h) = @_;    # entries [$von, $bis)
        my $n = $bis - $von;
        return $seite->([map { [0, $_->[1], $_->[0]] } @eintraege[$von .. $bis - 1]], 0)
            if $h == 1;
        my $c = ($max + 1)**($h - 1);    # entries a subtree holds at most, plus one
        my $kinder = int(($n + 1 + $c - 1) / $c);
        $kinder = 2 if $kinder < 2;
        my $rest = $n - ($kinder - 1);
        my ($q, $u) = (int($rest / $kinder), $rest % $kinder);
        die "leere Seite\n" if $q == 0;
        my @items;
        my $pos = $von;
        my $links;
        for my $k (0 .. $kinder - 1) {
            my $m = $q + ($k < $u ? 1 : 0);
            $links = $baue->($pos, $pos + $m, $h - 1);
            $pos += $m;
            last if $k == $kinder - 1;
            push @items, [$links, $eintraege[$pos][1], $eintraege[$pos][0]];
            $pos++;
        }
        return $seite->(\@items, $links);
    };
    my $wurzel = $baue->(0, scalar @eintraege, $hoehe);
    my $h = pack('v v V V v v v v v', 6, 1, $wurzel, 0, $item, $klaenge, 0, $max, int($max / 2));
    $h .= pack('a256', $ausdruck) . "\0";
    $h .= "\0" x ($SEITE - length $h);
    open(my $f, '>:raw', $ntx) or die "$ntx: $!\n";
    print $f $h, @seiten;
    close $f or die "$ntx: $!\n";
}

sub oeffne {
    my ($dbf, $ntx) = @_;
    my $t = XBase->new($dbf) or die XBase->errstr;
    my $i = XBase::ntx->new($ntx, 'type' => 'char') or die XBase::Index->errstr;
    return ($t, $i);
}

sub geloescht {
    my ($t, $r) = @_;
    my @s = $t->get_record($r - 1);
    return $s[0];
}

sub suche {
    my ($dbf, $ntx) = @_;
    my ($t, $i) = oeffne($dbf, $ntx);
    my $l = $i->{'key_length'};
    while (my $zeile = <STDIN>) {
        chomp $zeile;
        my $k = $zeile eq '-' ? '' : pack('H*', $zeile);
        my $gefunden = 0;
        if ($k !~ /^.{$l}[^ ]/s) {
            $k = substr($k . (' ' x $l), 0, $l);
            $i->prepare_select_eq($k);
            while (my ($key, $r) = $i->fetch) {
                last if $key ne $k;
                if (!geloescht($t, $r)) { $gefunden = $r; last; }
            }
        }
        print "$gefunden\n";
    }
}

sub liste {
    my ($dbf, $ntx) = @_;
    my ($t, $i) = oeffne($dbf, $ntx);
    $i->prepare_select;
    while (my ($key, $r) = $i->fetch) {
        print "$r\n" unless geloescht($t, $r);
    }
}

my $befehl = shift // '';
if ($befehl eq 'schreibe') { schreibe(@ARGV); }
elsif ($befehl eq 'suche') { suche(@ARGV); }
elsif ($befehl eq 'liste') { liste(@ARGV); }
else { die "usage: ntx_gegenprobe.pl schreibe|suche|liste ...\n"; }
