// Villa Sunvara: Tides, episode 2, "A Table for Seven".
// The night goes on from the door that clicked shut; in the morning the house shops and cooks in pairs for the
// dinner for seven the letter asked for, the player's kitchen partner included, and at dinner there are eight
// chairs and eight place cards. The eighth one says O.
//
// Reads what the first episode left: $s06001_male (for $MALE), $s06001_arrival, $s06001_pool, $s06001_tower,
// $s06001_phone, $s06001_partner, the couple of Dario and Ines, and everyone's affinity.
//
// Read by the next episodes:
//   $s06002_door       what the player did about the door at night: "locked", "peek" or "reply" (texted O back)
//   $s06002_favourite  who liked the player best at breakfast (the highest affinity then)
//   $s06002_dessert    the dessert of the player's pair: "tart" (Dario's secret recipe, the premium choice),
//                      "melon" or "village" (bought, and nobody was fooled)
//   $s06002_chair      what the player did with the eighth chair: "sit", "empty" or "card" (kept the card)

=== S06_E002
tags: dinner

// Every line with two forms reads $MALE: it comes from the title on the first evening's place card.
set $MALE = $s06001_male == true
if $playername == null or $playername == ""
  set $playername = "Alex"
end
@ scene SLEEP bedroom_night In
Somewhere below, a door clicks shut. Then nothing, which is somehow worse.
if $s06001_tower
  Me (thinking): From the tower balcony I can see the whole garden. A torch is bobbing between the lemon trees.
else
  Me (thinking): The water heater hums. Under the hum, footsteps. Slow ones, trying very hard to be quiet.
end
@ playSound S06_Phone_Buzz
svtext: Still awake? Good. Count the chairs at dinner tomorrow. – O
Me (thinking): Count the chairs? Who signs a text with one letter and then sets homework?
choose
  - me_serious: Lock the door and wedge a chair under the handle.
      set $s06002_door = "locked"
      Me (thinking): There. Let whoever it is pick a lock and a chair. I'm a chair expert now.
  - me_excited: Creep out and see who is walking about.
      set $s06002_door = "peek"
      @ actor tobin_surprised right
      Tobin (surprised): Oh. You.
      Tobin (serious): The garden gate squeaks. I oiled it. Don't tell anyone. They'll want things oiled.
      Me (suspicious): At one in the morning?
      Tobin: Squeaks don't keep office hours.
      @ affinity tobin 1 show
      @ goout tobin
  - me_flirty: Text O back. Two can play at single letters.
      set $s06002_door = "reply"
      Me (happy): I type a single letter back. Y.
      @ delayMS 900
      @ playSound S06_Phone_Buzz
      svtext: Y what? – O
      Me (thinking): Fair. I didn't think that through.
end
Me (thinking): Tomorrow, a dinner for seven. With strangers. One of whom texts like a spy. Fine. Totally fine.
-> S06_E002_Breakfast

=== S06_E002_Breakfast
// Who is fondest of the player after the first day decides who saved the player a seat.
set $s06002_favourite = affinityEX(1, "mireille", "dario", "soraya", "tobin", "lucan", "ines")
set $seat = trait("name", $s06002_favourite)
set $ines_mood = traitAffinity("ines")
@ scene DAYWEAR terrace_day In
Morning. Coffee, sunshine, and six people pretending they slept well.
@ actor mireille_happy right
Mireille (happy): Good morning! Today's list is short. Item one, dinner for seven. Item two, survive item one.
Mireille (serious): I kept your place card, Mr {$playername}. Reusable. Very green.$$I kept your place card, Ms {$playername}. Reusable. Very green.
if $s06001_phone == "basket"
  Mireille (serious): Also, your phone lit up in my basket last night. Unknown number. I labelled it Unknown.
else
  Mireille (suspicious): Also, somebody gave me a sunglasses case instead of a phone. I have a list of suspects.
  Lucan (outscreen): The case was mine! I want that on the list!
end
@ actor dario_excited left
Dario (excited): Coffee! Strong enough to stand a spoon in. Tobin tested it.
Tobin (outscreen): Spoon's still standing. I'm a little worried about the spoon.
// Whoever the player spent the first afternoon with at the pool remembers it.
if $s06001_pool == "lucan"
  Lucan (outscreen): Morning, club member! I jumped again at six. The board held. Mostly.
elif $s06001_pool == "soraya"
  Soraya (outscreen): Chapter ten. The butler lied again. I'm telling you so you can relax.
end
{$seat} has saved you a seat in the shade. At this villa the shade is a big deal.
if $ines_mood < 0
  @ actor ines_angry left
  Ines (angry): I've drafted an appeal about the tower room. Twelve pages. The cards were clearly marked.
  Ines (flirty): By me. Which is why I lost, and why I'm appealing.
else
  @ actor ines_happy left
  Ines (happy): The peacemaker! Sit by me. You're the only one here who hasn't filed anything.
end
if $s06001_arrival == "letter"
  Ines (suspicious): Two letters from O, and both of them signed with a vowel. I'm keeping a file.
elif $s06001_arrival == "joke"
  Mireille (serious): And no surprises today. I've put it on the list, so it's the law.
else
  Mireille (embarrassed): And nobody is to be charming before coffee. That one is for you.
end
@ goout all
-> S06_E002_Kitchen

=== S06_E002_Kitchen
@ scene DAYWEAR garden_day In
By noon the garden table is a kitchen. Two chopping boards, one oven, and Dario guarding it like a dragon.
@ actor dario_serious right
Dario (serious): Rules of my kitchen. One, nobody touches my knives. Two, nobody touches my knives.
// The couple the first evening made, as it stored it (an unset variable would equal any word, hence the null test).
if $s06001_dario_couple_trait != null and $s06001_dario_couple_trait == "ines"
  @ actor ines_suspicious left
  Ines (suspicious): Rule three, the hat drew us as a pair, so I get a knife. I'll argue it in court.
  Dario (flirty): You may hold the lemons. Lemons are a position of great trust.
else
  Dario (happy): Rule three, I cook alone. The hat and I have agreed to disagree.
end
@ goout all
if $s06001_partner == "mireille"
  @ actor mireille_excited right
  Mireille (excited): I've made us a list of the lists. This one is shopping, this one is chopping.
  Mireille (serious): And this one is for things Dario shouts. It's already full.
elif $s06001_partner == "lucan"
  @ actor lucan_excited right
  Lucan (excited): Partner! I found an apron that says kiss the cook. It's yours. I'm more of a cape person.
  Lucan (serious): I also found out that garlic is not a small onion. Learned it the hard way.
elif $s06001_partner == "soraya"
  @ actor soraya right
  Soraya: I read the recipe twice. It says a pinch. Nobody agrees on what a pinch is.
  Soraya (happy): I've put a bookmark in the cookbook so we don't lose our place. It's a receipt.
else
  @ actor tobin_happy right
  Tobin (happy): Brought the hammer. Coconut first, then the oven door. It sticks.
  Tobin (serious): Dario says it doesn't. Dario also says the fish forgave him.
end
// An outgoing partner goes to argue with Dario about the oven; a quiet one just finds another oven.
@ goout all
set $outgoing = trait("outgoing", $s06001_partner)
if $outgoing
  Me (thinking): My partner has already gone to negotiate oven time with Dario. Loudly. With gestures.
else
  Me (thinking): My partner has quietly found the barbecue at the end of the garden. Nobody will know. Nobody.
end
Mireille (outscreen): Desserts, everybody! Each pair brings one! It's item three!
@ optionGroup dessert
@ optionPrices E
choose
  - *me_excited: Bake Dario's secret lemon tart, from his own recipe.
      set $s06002_dessert = "tart"
      @ hideText
      @ playSound S06_Glass_Clink
      @ delayMS 900
      The tart comes out golden, glossy and smelling of lemons and victory.
      @ affinity $s06001_partner 2 show
      Dario (outscreen): Who is making my tart? That's my tart! I can smell it is my tart!
  - me_happy: Slice a melon very seriously.
      set $s06002_dessert = "melon"
      Me (happy): A melon, in slices, fanned out. Some call it lazy. I call it a design.
      @ affinity $s06001_partner 1 show
  - me_idle: Buy a cake in the village and hide the box.
      set $s06002_dessert = "village"
      Me (thinking): A cake from the village, out of its box and onto a plate. Nobody will ever know.
      Soraya (outscreen): It still has the price sticker on it.
end
Mireille (outscreen): Item three, done! Item four, nobody cries into the soup. Lucan, I'm looking at you.
Lucan (outscreen): It was the onions! Dario sang to them and they got emotional!
@ goout all
-> S06_E002_Dinner

=== S06_E002_Dinner
// Dario notices whoever praises the dessert and minds it; the one between Soraya and Lucan who likes the
// player more sits beside the player.
set $jealous = trait("jealous", "dario")
set $neighbour = maxAffinity("soraya", "lucan")
set $lucan_next = $neighbour == "lucan"
@ scene PARTYWEAR terrace_night In
@ playMusic S06_Music_Lanterns
The lanterns are lit again. The table is laid for a dinner for seven, and it looks wonderful.
@ actor mireille_surprised right
Mireille (surprised): One, two, three, four, five, six, seven. Eight? Who laid eight places?
Mireille (serious): I laid seven. I checked three times. I have a tick next to every chair.
Me (thinking): Count the chairs, O said. So O knew there would be eight.
@ actor soraya_suspicious left
Soraya (suspicious): There's a place card on the eighth one. It just says O. Nice handwriting, though.
@ goout all
if $lucan_next
  @ actor lucan_happy left
  Lucan (happy): I'm sitting next to you. I'm not scared of ghosts. I'm scared of Dario, but not ghosts.
else
  @ actor soraya_happy left
  Soraya (happy): I'm next to you. If the ghost sits down, I'll ask it about chapter nine.
end
if $s06002_dessert == "tart"
  @ actor dario_surprised right
  Dario (surprised): This is my tart. This is exactly my tart. I am honoured and I am furious.
  if $jealous
    Dario (suspicious): Everybody who is praising the tart, I am writing your names down. Mireille, a pen.
  end
elif $s06002_dessert == "melon"
  @ actor dario_happy right
  Dario (happy): A melon! Honest food. It has never lied to anybody.
else
  @ actor dario_suspicious right
  Dario (suspicious): This cake is from the bakery by the harbour. I know that cake. We have history.
end
Ines (outscreen): Point of order. If O is one of us, O is sitting here somewhere. Nobody leave the table.
Me (thinking): Eight chairs, seven of us, one card. Somebody in this house is very good at furniture.
choose
  - me_flirty: Sit in O's chair. If O wants it, O can ask.
      set $s06002_chair = "sit"
      Tobin (outscreen): Bold.
      Ines (outscreen): I'd advise against it. As your lawyer. I'm not your lawyer.
  - me_serious: Leave it empty, and pour O a glass of water.
      set $s06002_chair = "empty"
      Mireille (outscreen): That is the most polite thing anyone has done in this villa. I'm adding it to the list.
      @ affinity mireille 1 show
  - me_idle: Slip the place card into your pocket.
      set $s06002_chair = "card"
      Me (thinking): Nice handwriting. I've seen it somewhere before. The letter, maybe.
end
Lucan (outscreen): A toast! To the eighth chair! Legendary!
Soraya (outscreen): He's toasting furniture now. It's been a long day.
@ playSound S06_Phone_Buzz
svtext: You counted. Good. Don't eat the fish. – O
Me (surprised): Don't eat the fish?
Dario (outscreen): Who wants fish? I have made so much fish!
Tobin (outscreen): I'll have the fish.
Ines (outscreen): Objection. Nobody has the fish until I've read the fish its rights.
if $s06002_door == "locked"
  Me (thinking): I locked my door last night. I'm starting to think I locked the wrong one.
elif $s06002_door == "peek"
  Me (thinking): Tobin oiled the gate at one in the morning. Now the fish. I don't know what to believe.
else
  Me (thinking): I texted O a letter. O texted me a menu. We're not communicating well.
end
Everyone looks at the fish. The fish, as fish do, says nothing.
